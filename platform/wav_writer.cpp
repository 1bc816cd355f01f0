/*
 * Streams 16-bit stereo samples into a WAV file. open writes a 44-byte header with both sizes 0,
 * write appends frames as little-endian samples and counts them, and finish seeks back to rewrite
 * the header with the counted sizes before closing. The calls go open, any number of writes, then
 * finish; open and the destructor both call finish first, so a file still open is completed rather
 * than left with zero sizes.
 */
#include "platform/wav_writer.h"

#include "platform/little_endian.h"

namespace {

constexpr int CHANNELS = 2;
// Two channels of 16 bits make 4 bytes a frame, so at 44,100 Hz the byte rate written at offset 28
// is 176,400.
constexpr int BYTES_PER_FRAME = 4;
// A RIFF file cannot hold more than 4 GiB; frames past that are dropped.
constexpr uint64_t MAX_DATA_BYTES = 0xFFFFFFFFull - 36;

void header(uint8_t out[44], int rate, uint32_t data_bytes)
{
    out[0] = 'R';
    out[1] = 'I';
    out[2] = 'F';
    out[3] = 'F';
    // The RIFF size counts everything after its own field: the 36 header bytes that follow it plus
    // the data.
    store_le32(out, 4, 36 + data_bytes);
    out[8] = 'W';
    out[9] = 'A';
    out[10] = 'V';
    out[11] = 'E';
    out[12] = 'f';
    out[13] = 'm';
    out[14] = 't';
    out[15] = ' ';
    store_le32(out, 16, 16);
    store_le16(out, 20, 1);   // PCM
    store_le16(out, 22, CHANNELS);
    store_le32(out, 24, static_cast<uint32_t>(rate));
    store_le32(out, 28, static_cast<uint32_t>(rate) * BYTES_PER_FRAME);
    store_le16(out, 32, BYTES_PER_FRAME);
    store_le16(out, 34, 16);
    out[36] = 'd';
    out[37] = 'a';
    out[38] = 't';
    out[39] = 'a';
    store_le32(out, 40, data_bytes);
}

}   // namespace

bool WavWriter::open(const char* path, int rate)
{
    // Completes any file still open before the new one takes its place.
    finish();
    file_ = std::fopen(path, "wb");
    if (file_ == nullptr) {
        return false;
    }
    frames_ = 0;
    rate_ = rate;
    uint8_t h[44];
    header(h, rate, 0);
    std::fwrite(h, 1, sizeof h, file_);
    return true;
}

void WavWriter::write(const int16_t* stereo_frames, int frame_count)
{
    if (file_ == nullptr || frame_count <= 0) {
        return;
    }
    // Frames that still fit under MAX_DATA_BYTES; the rest of the call is dropped, and frames_
    // counts only what was written.
    uint64_t room = MAX_DATA_BYTES / BYTES_PER_FRAME - frames_;
    uint64_t n = static_cast<uint64_t>(frame_count) < room ? static_cast<uint64_t>(frame_count) : room;
    // Little-endian samples whatever the machine.
    uint8_t buffer[4096];
    uint64_t done = 0;
    while (done < n) {
        uint64_t chunk = n - done;
        // The buffer holds 1,024 frames, so 3,000 frames go out as 1,024, 1,024 and 952.
        if (chunk > sizeof buffer / BYTES_PER_FRAME) {
            chunk = sizeof buffer / BYTES_PER_FRAME;
        }
        for (uint64_t i = 0; i < chunk * CHANNELS; ++i) {
            store_le16(buffer, 2 * i, static_cast<uint16_t>(stereo_frames[done * CHANNELS + i]));
        }
        std::fwrite(buffer, 1, chunk * BYTES_PER_FRAME, file_);
        done += chunk;
    }
    frames_ += n;
}

void WavWriter::finish()
{
    if (file_ == nullptr) {
        return;
    }
    uint8_t h[44];
    // frames_ * 4 fits 32 bits because write never lets frames_ pass MAX_DATA_BYTES / 4.
    header(h, rate_, static_cast<uint32_t>(frames_ * BYTES_PER_FRAME));
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, file_);
    std::fclose(file_);
    file_ = nullptr;
}
