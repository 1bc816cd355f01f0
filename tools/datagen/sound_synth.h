// Small sound-synthesis helpers of the data generator's sound modules: deterministic
// oscillators, noise, filters and envelopes over float buffers, and the conversion to the
// game's 8-bit unsigned samples.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/datagen/datagen.h"

namespace datagen::synth {

constexpr double CLIP_RATE = 10520.0;
constexpr double PI = 3.14159265358979323846;

using Wave = std::vector<float>;

inline int samples_for(double seconds, double rate = CLIP_RATE) { return static_cast<int>(seconds * rate + 0.5); }

// Noise in -1..1 from the fixed-seed generator.
inline float noise(Random& random) { return static_cast<float>(random.next() % 65536) / 32768.0f - 1.0f; }

// One-pole low-pass over the buffer, cut-off in Hz.
inline void low_pass(Wave& w, double cutoff, double rate = CLIP_RATE)
{
    double a = 1.0 - std::exp(-2.0 * PI * cutoff / rate);
    double y = 0.0;
    for (float& s : w) {
        y += a * (s - y);
        s = static_cast<float>(y);
    }
}

inline void high_pass(Wave& w, double cutoff, double rate = CLIP_RATE)
{
    Wave low = w;
    low_pass(low, cutoff, rate);
    for (size_t i = 0; i < w.size(); ++i) {
        w[i] -= low[i];
    }
}

// Scales the buffer so that its largest magnitude is peak.
inline void normalise(Wave& w, float peak)
{
    float largest = 0.0f;
    for (float s : w) {
        largest = std::fmax(largest, std::fabs(s));
    }
    if (largest > 0.0f) {
        for (float& s : w) {
            s = s * peak / largest;
        }
    }
}

// Makes a buffer loop seamlessly: the last `fade` samples of a buffer one fade longer are
// blended into its start, and the result is the first length samples.
inline Wave make_loop(const Wave& longer, int fade)
{
    int length = static_cast<int>(longer.size()) - fade;
    Wave out(longer.begin(), longer.begin() + length);
    for (int i = 0; i < fade; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(fade);
        out[i] = longer[i] * t + longer[length + i] * (1.0f - t);
    }
    return out;
}

// 8-bit unsigned samples, 128 = silence.
inline Bytes to_u8(const Wave& w)
{
    Bytes out(w.size());
    for (size_t i = 0; i < w.size(); ++i) {
        long v = std::lround(128.0 + w[i] * 127.0);
        out[i] = static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
    }
    return out;
}

// 8-bit signed samples (tracker modules).
inline Bytes to_s8(const Wave& w)
{
    Bytes out(w.size());
    for (size_t i = 0; i < w.size(); ++i) {
        long v = std::lround(w[i] * 127.0);
        out[i] = static_cast<uint8_t>(static_cast<int8_t>(v < -128 ? -128 : (v > 127 ? 127 : v)));
    }
    return out;
}

}   // namespace datagen::synth
