// What reaches the host: music from both sources sounds and moves on, the MIDI driver never
// claims a song it cannot sound, and the game's sounds and music leave headroom both in the
// 8-bit mixer and in the host's 16-bit samples. Played from the generated data set.
#include <algorithm>
#include <cmath>

#include "platform/machine.h"
#include "platform/mod_kit.h"
#include "platform/sound_drivers.h"
#include "sound/drivers.h"
#include "sound/music.h"
#include "sound/slots.h"
#include "sound/sound_system.h"
#include "tests/sound/sound_fixture.h"

namespace sound_test {
namespace {

constexpr int32_t HOST_FULL_SCALE = 32767;
// One pass of the MOD ring (4,096 bytes at 10,520 Hz, 0.39 s).
constexpr size_t RING_FRAMES = MOD_PLAYER_RING_BYTES;

// What the host would pull over the given machine time at rate, in 10 ms steps:
// interleaved L/R frames.
std::vector<int16_t> capture(double seconds, int rate)
{
    std::vector<int16_t> out;
    uint64_t frames_done = 0;
    const int steps = static_cast<int>(seconds * 100);
    for (int s = 1; s <= steps; ++s) {
        machine_wait_ns(10'000'000);
        uint64_t due = static_cast<uint64_t>(s) * static_cast<uint64_t>(rate) / 100;
        size_t at = out.size();
        out.resize(at + 2 * static_cast<size_t>(due - frames_done));
        sound_drivers_audio_source(out.data() + at, static_cast<int>(due - frames_done), rate);
        frames_done = due;
    }
    return out;
}

double rms(const std::vector<int16_t>& samples, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// How far the capture is from repeating itself after lag frames: the energy of the
// difference against the energy of the signal (0: an exact repeat; about 2: unrelated).
double change_over(const std::vector<int16_t>& samples, size_t from, size_t lag_frames)
{
    double difference = 0.0;
    double signal = 0.0;
    for (size_t i = from; i + 2 * lag_frames < samples.size(); ++i) {
        double d = static_cast<double>(samples[i + 2 * lag_frames]) - samples[i];
        difference += d * d;
        signal += static_cast<double>(samples[i]) * samples[i];
    }
    return signal > 0.0 ? difference / signal : 0.0;
}

int32_t peak(const std::vector<int16_t>& samples)
{
    int32_t largest = 0;
    for (int16_t s : samples) {
        largest = std::max(largest, std::abs(static_cast<int32_t>(s)));
    }
    return largest;
}

class OutputTest : public SoundTest {
protected:
    // Digital sound with the data set's drivers and clips.
    void start_with_game_files(bool stereo)
    {
        for (const char* name : {"SOUNDRV.COM", "VECTOR.COM", "MIDPAK.COM", "MIDPAK.ADV", "MIDPAK.AD"}) {
            copy_game_file(name);
        }
        for (int slot = 3; slot < SOUND_SLOT_COUNT; ++slot) {
            copy_game_file(sound_slot_file_names[slot]);
        }
        write_config(SOUND_TYPE_DIGITAL);
        sound_drivers_set_digital_accepts_stereo(stereo);
        ASSERT_EQ(init_sound_system(sound_slot_file_names, SOUND_SLOT_COUNT), 1);
        ASSERT_EQ(sound_type, SOUND_TYPE_DIGITAL);
    }
};

TEST_F(OutputTest, MusicOfBothKindsSoundsAndMovesOnAtEveryHostRate)
{
    struct Case {
        const char* file;
        int rate;   // frames a second the host pulls at
    };
    // 10,520 Hz is the mixer's own rate (the digital path passes through unchanged) and below
    // the synthesiser's range; 96,000 Hz is above it.
    const Case cases[] = {
        {"KICKIN.MOD", 10520},   {"SKYHIGH.MOD", 10520},  {"RIRAVIVA.XMI", 44100},
        {"RIRAVIVA.XMI", 10520}, {"ENFORCER.XMI", 96000},
    };
    for (const Case& c : cases) {
        reset_everything();
        start_with_game_files(false);
        copy_game_file(c.file);
        bool xmi = std::strstr(c.file, ".XMI") != nullptr;
        if (xmi) {
            play_xmi_music(c.file);
            ASSERT_TRUE(sound_drivers_midi_status().playing) << c.file;
        } else {
            play_mod_music(c.file);
            ASSERT_EQ(mod_music.playing, 1) << c.file;
        }
        const std::vector<int16_t> heard = capture(4.0, c.rate);
        // Every second of it sounds (the songs' quietest second is well above this).
        const size_t second = 2 * static_cast<size_t>(c.rate);
        for (size_t s = 0; s + second <= heard.size(); s += second) {
            EXPECT_GT(rms(heard, s, s + second), 250.0) << c.file << " at " << c.rate << ", second " << s / second;
        }
        // It does not go round the first ring's worth of music again.
        size_t lag = RING_FRAMES * static_cast<size_t>(c.rate) / SOUND_SAMPLE_RATE;
        EXPECT_GT(change_over(heard, second / 4, lag), 0.3) << c.file << " at " << c.rate;
        if (xmi) {
            stop_xmi_music();
        }
        shutdown_sound_system();
    }
}

// A host that nobody hears pulls the same frames without a buffer: the song moves on exactly
// as far and plays on, and nothing is synthesised. At the synthesiser's rate and resampled.
TEST_F(OutputTest, AnUnheardSongMovesOnAsFarAsAHeardOneWithoutBeingSynthesised)
{
    for (int rate : {44100, 10520}) {
        MidiDriverStatus after[2] = {};
        for (bool heard : {true, false}) {
            reset_everything();
            start_with_game_files(false);
            copy_game_file("RIRAVIVA.XMI");
            play_xmi_music("RIRAVIVA.XMI");
            uint64_t frames_done = 0;
            std::vector<int16_t> buffer;
            for (int s = 1; s <= 150; ++s) {
                machine_wait_ns(10'000'000);
                const uint64_t due = static_cast<uint64_t>(s) * static_cast<uint64_t>(rate) / 100;
                const int n = static_cast<int>(due - frames_done);
                buffer.resize(2 * static_cast<size_t>(n));
                sound_drivers_audio_source(heard ? buffer.data() : nullptr, n, rate);
                frames_done = due;
            }
            after[heard ? 0 : 1] = sound_drivers_midi_status();
            stop_xmi_music();
            shutdown_sound_system();
        }
        const MidiDriverStatus &h = after[0], &u = after[1];
        EXPECT_TRUE(h.playing) << rate;
        EXPECT_EQ(u.playing, h.playing) << rate;
        EXPECT_NEAR(double(h.song_frames), 66150.0, 1.0) << rate;   // 1.5 s at the synthesiser's 44,100 Hz
        EXPECT_EQ(u.song_frames, h.song_frames) << rate;
        EXPECT_GE(h.frames_synthesised, h.song_frames) << rate;
        EXPECT_EQ(u.frames_synthesised, 0u) << rate;
    }
}

TEST_F(OutputTest, WithoutItsPatchSetTheMidiDriverTakesNoSong)
{
    // A patch set configuration that is not there, and one whose patches are not there.
    write_file("nopatches.cfg", Bytes{'d', 'i',  'r', ' ', '/', 'n', 'o', 'n', 'e', '\n', 'b', 'a', 'n', 'k', ' ',
                                      '0', '\n', '6', '1', ' ', 'b', 'r', 'a', 's', 's',  '.', 'p', 'a', 't', '\n'});
    for (const char* config : {"/nonexistent/qz_patches.cfg", "nopatches.cfg"}) {
        reset_everything();
        sound_drivers_set_midi_patch_config(config);
        start_with_game_files(false);
        copy_game_file("RIRAVIVA.XMI");
        play_xmi_music("RIRAVIVA.XMI");
        EXPECT_FALSE(sound_drivers_midi_status().playing) << config;
        EXPECT_EQ(midpak_sequence_status(), 0) << config;
        EXPECT_EQ(xmi_music.song_registered, 0) << config;
        EXPECT_EQ(peak(capture(0.5, 44100)), 0) << config;
        shutdown_sound_system();
        expect_machine_restored();
    }
    // With the patch set found at build time the same song plays.
    reset_everything();
    sound_drivers_set_midi_patch_config(nullptr);
    start_with_game_files(false);
    copy_game_file("RIRAVIVA.XMI");
    play_xmi_music("RIRAVIVA.XMI");
    EXPECT_TRUE(sound_drivers_midi_status().playing);
    EXPECT_GT(peak(capture(1.0, 44100)), 1000);
    shutdown_sound_system();
}

TEST_F(OutputTest, TheMixersFullScaleAndASongTogetherStayBelowTheHostsFullScale)
{
    write_drivers();
    write_clips();
    Bytes square(4000);
    for (size_t i = 0; i < square.size(); ++i) {
        square[i] = (i / 20) % 2 == 0 ? 0 : 255;
    }
    write_file("eng.raw", square);
    copy_game_file("STARMAN.XMI");   // the loudest song
    write_config(SOUND_TYPE_DIGITAL);
    ASSERT_EQ(init_sound_system(sound_slot_file_names, SOUND_SLOT_COUNT), 1);
    play_sound_slot(SFX_ENGINE, PLAY_LOOP, 0, 255);   // the 8-bit output at its limits
    play_xmi_music("STARMAN.XMI");
    const std::vector<int16_t> heard = capture(6.0, 44100);
    EXPECT_LT(peak(heard), HOST_FULL_SCALE);
    // The mixer's limit is 3/4 of the host's full scale.
    stop_xmi_music();
    EXPECT_EQ(peak(capture(0.5, 44100)), 128 * 192);
    shutdown_sound_system();
}

TEST_F(OutputTest, ATypicalFlightsSoundsStayInsideTheMixersRange)
{
    // Engine and afterburner at full throttle, a missile, two explosions, a radio call and the
    // lock tone, with each kind of music at its default volume, all at full effects volume.
    struct Case {
        const char* music;
        int32_t volume;
    };
    const Case cases[] = {{"KICKIN.MOD", 130}, {"RIRAVIVA.XMI", 255}};
    for (const Case& c : cases) {
        reset_everything();
        start_with_game_files(true);
        copy_game_file(c.music);
        copy_game_file("VTAKEOFF.RAW");
        bool xmi = std::strstr(c.music, ".XMI") != nullptr;
        if (xmi) {
            set_xmi_volume(c.volume);
            play_xmi_music(c.music);
        } else {
            set_mod_volume(c.volume);
            play_mod_music(c.music);
        }
        play_sound_slot(SFX_ENGINE, PLAY_LOOP, 0, 255);
        set_slot_pitch(SFX_ENGINE, 124928);
        play_sound_slot(SFX_AFTERBURNER, PLAY_LOOP, 0, 255);
        play_sound_slot(SFX_LOCK_TONE, PLAY_LOOP, 0, 255);
        std::vector<int16_t> heard = capture(0.3, SOUND_SAMPLE_RATE);
        play_sound_slot(SFX_MISSILE_1, PLAY_ONCE, 0, 255);
        reload_sound_slot("VTAKEOFF.RAW", SFX_RADIO_CLIP);
        play_sound_slot(SFX_RADIO_CLIP, PLAY_ONCE, 0, 255);
        std::vector<int16_t> more = capture(0.4, SOUND_SAMPLE_RATE);
        heard.insert(heard.end(), more.begin(), more.end());
        play_sound_slot(SFX_EXPLOSION_1, PLAY_ONCE, 0, 255);
        more = capture(0.3, SOUND_SAMPLE_RATE);
        heard.insert(heard.end(), more.begin(), more.end());
        play_sound_slot(SFX_EXPLOSION_2, PLAY_ONCE, 0, 255);
        more = capture(2.5, SOUND_SAMPLE_RATE);
        heard.insert(heard.end(), more.begin(), more.end());
        if (!xmi) {
            // At the mixer's own rate each host sample is one 8-bit sample times 192: none
            // of them sits at the mixer's limits.
            int at_limit = 0;
            for (int16_t s : heard) {
                at_limit += (s == -128 * 192 || s == 127 * 192) ? 1 : 0;
            }
            EXPECT_EQ(at_limit, 0) << c.music;
        }
        EXPECT_LT(peak(heard), HOST_FULL_SCALE) << c.music;
        EXPECT_GT(peak(heard), 8000) << c.music;
        if (xmi) {
            stop_xmi_music();
        }
        shutdown_sound_system();
    }
}

}   // namespace
}   // namespace sound_test
