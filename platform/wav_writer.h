// Writes 16-bit stereo PCM WAV files as the audio plays: the sizes in the header are put
// right when the file is finished.
#pragma once

#include <cstdint>
#include <cstdio>

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter() { finish(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False when the file cannot be created.
    bool open(const char* path, int rate);
    void write(const int16_t* stereo_frames, int frame_count);
    // Puts the sizes into the header and closes the file; safe to call twice.
    void finish();
    bool is_open() const { return file_ != nullptr; }
    uint64_t frames_written() const { return frames_; }

private:
    std::FILE* file_ = nullptr;
    uint64_t frames_ = 0;
    int rate_ = 0;
};
