// The sound-effect clips: 8-bit unsigned mono at 10,520 samples a second, synthesized here.
// Looping clips (engine, afterburner, tones, gun, stall, warning) loop seamlessly: tones hold
// a whole number of cycles per loop and noise loops are cross-faded at the seam.
#include <cmath>
#include <string>

#include "tools/datagen/datagen.h"
#include "tools/datagen/sound_synth.h"

namespace {

using namespace datagen::synth;
using datagen::Random;

// The phase is counted in cycles, not radians, so sine(f * t) with t in seconds is an f-hertz tone
// and sine(1.0) has completed one full cycle.
float sine(double phase) { return static_cast<float>(std::sin(2.0 * PI * phase)); }

// A tone pattern of whole cycles: (frequency, seconds on, seconds off) repeated.
Wave beeps(double loop_seconds, double frequency, double on, double period, float level)
{
    // The loop is made of whole periods, so the pattern repeats cleanly at the seam. enmylock's
    // 1.0 s loop holds 8 periods of 0.125 s, and stall's holds 4 periods of 0.25 s.
    int n = samples_for(loop_seconds);
    Wave w(n);
    for (int i = 0; i < n; ++i) {
        double t = i / CLIP_RATE;
        double in_period = std::fmod(t, period);
        float envelope = 0.0f;
        // While the beep is on, the envelope ramps linearly over 4 ms at both edges and is capped
        // at 1. With on = 0.06, in_period 0.002 gives 0.5, and everything from 0.004 to 0.056
        // gives full level.
        if (in_period < on) {
            double edge = std::fmin(in_period, on - in_period);
            envelope = static_cast<float>(std::fmin(1.0, edge / 0.004));
        }
        w[i] = level * envelope * (0.8f * sine(frequency * t) + 0.2f * sine(3 * frequency * t));
    }
    return w;
}

// Two one-pole followers of the same noise give two weights of low end. low (0.08) is the body.
// rumble (0.015) is darker and smaller in amplitude, so it is weighted five times. The crack is
// raw noise that fades linearly to zero over the first 50 ms. The body decays by exp(-2.2 t),
// which is about 0.11 at 1 s.
Wave explosion(Random& r)
{
    int n = samples_for(2.2);
    Wave w(n);
    float low = 0.0f;
    float rumble = 0.0f;
    for (int i = 0; i < n; ++i) {
        double t = i / CLIP_RATE;
        float x = noise(r);
        low += 0.08f * (x - low);
        rumble += 0.015f * (x - rumble);
        float crack = t < 0.05 ? x * static_cast<float>(1.0 - t / 0.05) : 0.0f;
        float env = static_cast<float>(std::exp(-t * 2.2));
        w[i] = env * (1.6f * low + 5.0f * rumble) + 0.6f * crack;
    }
    normalise(w, 0.95f);
    return w;
}

Wave missile(Random& r)
{
    int n = samples_for(1.6);
    Wave w(n);
    float band = 0.0f;
    float low = 0.0f;
    for (int i = 0; i < n; ++i) {
        double t = i / CLIP_RATE;
        float x = noise(r);
        // The follower's coefficient rises from 0.05 at the start to 0.30 at 0.3 s, so the roar
        // brightens. Subtracting the slower follower low then strips the lows, leaving band-passed
        // noise.
        float a = static_cast<float>(0.05 + 0.25 * std::fmin(1.0, t / 0.3));
        band += a * (x - band);
        low += 0.02f * (band - low);
        float attack = static_cast<float>(std::fmin(1.0, t / 0.04));
        float env = attack * static_cast<float>(std::exp(-t * 1.4));
        w[i] = env * (band - low);
    }
    normalise(w, 0.9f);
    return w;
}

Wave noise_loop(Random& r, double seconds, double cutoff, double rumble_hz, float tone_level, double tone_hz)
{
    // Noise is generated fade samples (0.08 s) longer than the loop, so make_loop has material to
    // cross-fade at the seam.
    int fade = samples_for(0.08);
    int n = samples_for(seconds) + fade;
    Wave w(n);
    for (int i = 0; i < n; ++i) {
        w[i] = noise(r);
    }
    low_pass(w, cutoff);
    Wave rumble(n);
    for (int i = 0; i < n; ++i) {
        rumble[i] = noise(r);
    }
    // The rumble is filtered twice for a steeper roll-off. Both layers are normalised to 1 before
    // mixing, so the 0.5 and 0.6 weights set the balance whatever the filters removed.
    low_pass(rumble, rumble_hz);
    low_pass(rumble, rumble_hz);
    normalise(rumble, 1.0f);
    normalise(w, 1.0f);
    Wave out(n);
    for (int i = 0; i < n; ++i) {
        out[i] = 0.5f * w[i] + 0.6f * rumble[i];
    }
    Wave looped = make_loop(out, fade);
    // The tone holds whole cycles of the loop.
    for (size_t i = 0; i < looped.size(); ++i) {
        // The tone is added after make_loop, so it plays no part in the cross-fade. Afterburner
        // uses 60 Hz over 1.0 s, which is 60 whole cycles.
        looped[i] += tone_level * sine(tone_hz * static_cast<double>(i) / CLIP_RATE);
    }
    normalise(looped, 0.85f);
    return looped;
}

Wave engine()
{
    // 0.5 s of whole cycles: a turbine whine over a low hum.
    int n = samples_for(0.5);
    Wave w(n);
    // The engine has its own fixed seed and draws nothing from the shared generator, so its sound
    // does not depend on the order in which clips are built.
    Random r(0x3E61u);
    Wave hiss(n + samples_for(0.05));
    for (float& s : hiss) {
        s = noise(r);
    }
    low_pass(hiss, 1800.0);
    // The hiss is made 0.05 s long, looped with a 0.05 s fade, and only its first n samples are
    // read.
    Wave looped_hiss = make_loop(hiss, samples_for(0.05));
    normalise(looped_hiss, 1.0f);
    for (int i = 0; i < n; ++i) {
        double t = i / CLIP_RATE;
        // Over 0.5 s, the partials 110, 220, 1250 and 2504 Hz hold 55, 110, 625 and 1252 cycles,
        // all whole, so the loop has no seam.
        w[i] = 0.35f * sine(110 * t) + 0.2f * sine(220 * t) + 0.18f * sine(1250 * t) + 0.1f * sine(2504 * t) +
               0.25f * looped_hiss[i];
    }
    normalise(w, 0.8f);
    return w;
}

Wave bomb_release(Random& r)
{
    int n = samples_for(1.0);
    Wave w(n);
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        double t = i / CLIP_RATE;
        // The clunk is confined to the first 120 ms. It is noise plus a 90 Hz thud, both decaying
        // by exp(-40 t).
        float clunk = t < 0.12 ? static_cast<float>(std::exp(-t * 40.0)) * (0.7f * noise(r) + sine(90 * t)) : 0.0f;
        double f = 1800.0 - 1200.0 * t;
        // The phase accumulates f / CLIP_RATE cycles per sample, so the falling whistle stays
        // continuous. The sweep runs 1680 Hz at 0.1 s down to 600 Hz at 1.0 s. Computing sine(f *
        // t) instead would bend the pitch curve.
        phase += f / CLIP_RATE;
        float whistle = t > 0.1 ? 0.35f * static_cast<float>(std::exp(-(t - 0.1) * 1.5)) * sine(phase) : 0.0f;
        w[i] = clunk + whistle;
    }
    normalise(w, 0.85f);
    return w;
}

Wave crash(Random& r)
{
    int n = samples_for(1.6);
    Wave w(n);
    float low = 0.0f;
    for (int i = 0; i < n; ++i) {
        double t = i / CLIP_RATE;
        float x = noise(r);
        low += 0.2f * (x - low);
        // 523, 787 and 1311 Hz are inharmonic, which gives a metallic ring. The ring decays faster
        // (exp(-4 t)) than the noise (exp(-2.5 t)).
        float clang =
            0.4f * static_cast<float>(std::exp(-t * 4.0)) * (sine(523 * t) + sine(787 * t) + 0.6f * sine(1311 * t));
        float env = static_cast<float>(std::exp(-t * 2.5));
        w[i] = env * (low + 0.5f * x) + clang;
    }
    normalise(w, 0.95f);
    return w;
}

Wave whir(Random& r, double seconds, double f0, double f1, bool thunk)
{
    int n = samples_for(seconds);
    Wave w(n);
    double phase = 0.0;
    float low = 0.0f;
    for (int i = 0; i < n; ++i) {
        double t = i / CLIP_RATE;
        double u = t / seconds;
        // The pitch glides linearly from f0 to f1: flaps rise 300 to 340 Hz, and gear falls 220 to
        // 180 Hz. The envelope rises over 50 ms and falls over the last 0.1 s.
        double f = f0 + (f1 - f0) * u;
        phase += f / CLIP_RATE;
        double env = std::fmin(1.0, t / 0.05) * std::fmin(1.0, (seconds - t) / 0.1);
        float x = noise(r);
        low += 0.1f * (x - low);
        float motor = 0.5f * sine(phase) + 0.25f * sine(2 * phase) + 0.3f * low;
        w[i] = static_cast<float>(env) * motor;
        // The thunk covers the last 0.25 s, so for the 1.6 s gear clip it starts at 1.35 s. It is
        // a 70 Hz knock plus noise that decays by exp(-30 k).
        if (thunk && t > seconds - 0.25) {
            double k = t - (seconds - 0.25);
            w[i] += static_cast<float>(std::exp(-k * 30.0)) * (0.8f * sine(70 * k) + 0.4f * x);
        }
    }
    normalise(w, 0.8f);
    return w;
}

Wave flyby(Random& r)
{
    int n = samples_for(2.2);
    Wave w(n);
    float band = 0.0f;
    float low = 0.0f;
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        double t = i / CLIP_RATE;
        // The loudness is a bell curve that peaks at 0.9 s and drops to exp(-4), about 0.018, at 0
        // s and 1.8 s.
        double closeness = std::exp(-std::pow((t - 0.9) / 0.45, 2.0));
        // The pitch runs from about 1395 Hz at the start, through 900 Hz at 0.9 s, to about 400 Hz
        // at 2.2 s.
        double f = 900.0 - 500.0 * std::tanh((t - 0.9) * 3.0);   // Doppler: high, then low
        phase += f / CLIP_RATE;
        float x = noise(r);
        band += 0.3f * (x - band);
        low += 0.05f * (band - low);
        w[i] = static_cast<float>(closeness) * (0.7f * (band - low) + 0.4f * sine(phase));
    }
    normalise(w, 0.9f);
    return w;
}

Wave gun()
{
    // 0.6 s loop: 60 rounds at 100 a second, each a short burst of filtered noise.
    int n = samples_for(0.6);
    Wave w(n);
    Random r(0x61A1u);
    // The period rounds 105.2 samples to 105. Each round's envelope has a time constant of about
    // 26 samples, so it is down to exp(-4), about 0.018, by the next round.
    int period = static_cast<int>(CLIP_RATE / 100.0 + 0.5);
    float low = 0.0f;
    for (int i = 0; i < n; ++i) {
        int k = i % period;
        double env = std::exp(-k / (0.25 * period));
        float x = noise(r);
        low += 0.35f * (x - low);
        // The 140 Hz thump is driven by k, so it restarts at phase 0 in every round.
        w[i] = static_cast<float>(env) * (low + 0.3f * sine(140.0 * k / CLIP_RATE));
    }
    // The last burst ends before the loop point, so the seam is as quiet as any gap.
    normalise(w, 0.9f);
    return w;
}

Wave splat(Random& r)
{
    int n = samples_for(0.4);
    Wave w(n);
    float low = 0.0f;
    for (int i = 0; i < n; ++i) {
        double t = i / CLIP_RATE;
        float x = noise(r);
        low += 0.12f * (x - low);
        // The thud falls by exp(-12 t), to about 0.09 at 0.2 s.
        w[i] = static_cast<float>(std::exp(-t * 12.0)) * (1.5f * low + 0.6f * sine(120 * t));
    }
    normalise(w, 0.9f);
    return w;
}

Wave screech(Random& r)
{
    int n = samples_for(0.8);
    Wave w(n);
    float band = 0.0f;
    for (int i = 0; i < n; ++i) {
        double t = i / CLIP_RATE;
        float x = noise(r);
        band += 0.5f * (x - band);
        double env = std::fmin(1.0, t / 0.02) * std::exp(-t * 3.0);
        // A small phase wobble of 0.02 cycles at 60 rad/s roughens the 2100 Hz squeal. The
        // envelope has a 20 ms attack and then decays by exp(-3 t).
        w[i] = static_cast<float>(env) * (0.5f * band + 0.5f * sine(2100 * t + 0.02 * std::sin(60 * t)));
    }
    normalise(w, 0.85f);
    return w;
}

Wave hiss(Random& r, double seconds)
{
    int n = samples_for(seconds);
    Wave w(n);
    for (int i = 0; i < n; ++i) {
        double t = i / CLIP_RATE;
        // The noise has a 30 ms fade-in and a 0.25 s fade-out. High-passing at 1500 Hz afterwards
        // leaves only the hiss.
        double env = std::fmin(1.0, t / 0.03) * std::fmin(1.0, (seconds - t) / 0.25);
        w[i] = static_cast<float>(env) * noise(r);
    }
    high_pass(w, 1500.0);
    normalise(w, 0.7f);
    return w;
}

Wave select_click()
{
    int n = samples_for(0.09);
    Wave w(n);
    for (int i = 0; i < n; ++i) {
        double t = i / CLIP_RATE;
        // The click is 90 ms long. Its exp(-45 t) decay is about 0.1 by 50 ms.
        w[i] = static_cast<float>(std::exp(-t * 45.0)) * (0.8f * sine(1400 * t) + 0.3f * sine(2800 * t));
    }
    normalise(w, 0.85f);
    return w;
}

Wave warble(double seconds, double f0, double f1, double rate, float level)
{
    int n = samples_for(seconds);
    Wave w(n);
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        double t = i / CLIP_RATE;
        // The pitch switches between f0 and f1 rate times a second, spending half of each cycle on
        // each. The accumulated phase keeps the switches click-free. lock passes f0 == f1, which
        // gives a steady 1600 Hz.
        double f = std::fmod(t * rate, 1.0) < 0.5 ? f0 : f1;
        phase += f / CLIP_RATE;
        w[i] = level * sine(phase);
    }
    return w;
}

// Writes the clip with its loudest sample at peak (a fraction of full scale). The game's mixer
// adds its voices at full volume without scaling the sum down, so the clips leave room for
// one another: the engine beds sit low, tones lower still, and the engine, afterburner, an
// explosion, a radio call and a tone together stay within the 8-bit range.
void write_clip(const std::string& dir, const char* name, Wave w, float peak)
{
    // The peak set here replaces whatever level the generator chose.
    normalise(w, peak);
    datagen::write_file(dir, name, to_u8(w));
}

void write_sound_effects(const std::string& dir)
{
    // The clips that use r take its draws in call order, so inserting or moving one of them
    // changes the noise of every later clip that uses r.
    Random r(0x5EF1u);
    write_clip(dir, "explode.raw", explosion(r), 0.40f);
    write_clip(dir, "missle.raw", missile(r), 0.35f);
    write_clip(dir, "aftrbrnr.raw", noise_loop(r, 1.0, 900.0, 90.0, 0.15f, 60.0), 0.25f);
    write_clip(dir, "bombaway.raw", bomb_release(r), 0.30f);
    write_clip(dir, "crash.raw", crash(r), 0.45f);
    write_clip(dir, "eng.raw", engine(), 0.25f);
    write_clip(dir, "enmylnch.raw", warble(1.0, 1000.0, 700.0, 4.0, 0.7f), 0.20f);
    write_clip(dir, "enmylock.raw", beeps(1.0, 1200.0, 0.06, 0.125, 0.7f), 0.18f);
    write_clip(dir, "flaps.raw", whir(r, 1.1, 300.0, 340.0, false), 0.25f);
    write_clip(dir, "flyby.raw", flyby(r), 0.35f);
    write_clip(dir, "gear.raw", whir(r, 1.6, 220.0, 180.0, true), 0.25f);
    write_clip(dir, "lock.raw", warble(1.0, 1600.0, 1600.0, 1.0, 0.6f), 0.15f);
    write_clip(dir, "m61a1.raw", gun(), 0.30f);
    write_clip(dir, "splat.raw", splat(r), 0.35f);
    write_clip(dir, "stall.raw", beeps(1.0, 420.0, 0.2, 0.25, 0.75f), 0.20f);
    write_clip(dir, "touchdwn.raw", screech(r), 0.30f);
    write_clip(dir, "tracking.raw", beeps(1.0, 900.0, 0.25, 0.5, 0.6f), 0.15f);
    write_clip(dir, "warning.raw", warble(1.0, 800.0, 600.0, 2.0, 0.75f), 0.20f);
    write_clip(dir, "select.raw", select_click(), 0.30f);
    write_clip(dir, "brake.raw", hiss(r, 0.7), 0.20f);
}

}   // namespace

DATAGEN_MODULE("sound_effects", write_sound_effects);
