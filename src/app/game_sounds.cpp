#include "app/game_sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace app {

namespace {

constexpr double tau = 2 * std::numbers::pi;

// A recipe whose clip of `seconds` is sample(t); each clip made starts from a fresh copy of `sample`.
template <class Sample>
engine::ClipRecipe tone(const char* name, double seconds, Sample sample) {
    return {name, seconds, [=] { return engine::toneClip(name, seconds, sample); }};
}

// White noise that is the same on every run: a hash of the sample's index.
double noiseAt(double t) {
    auto i = static_cast<std::uint32_t>(t * 44100.0);
    i ^= i >> 16;
    i *= 0x7feb352dU;
    i ^= i >> 15;
    i *= 0x846ca68bU;
    i ^= i >> 16;
    return static_cast<double>(i) / 2147483648.0 - 1.0;
}

// A note of `hz` from `start` for `length` seconds, rising fast and fading, silent outside.
double note(double t, double hz, double start, double length) {
    const double u = t - start;
    if (u < 0 || u > length) return 0;
    const double envelope =
        std::min(u / 0.01, 1.0) * std::exp(-u * 3.0 / length) * std::sin(std::numbers::pi * u / length);
    return envelope *
           (std::sin(tau * hz * u) + 0.3 * std::sin(tau * 2 * hz * u) + 0.1 * std::sin(tau * 3 * hz * u));
}

double music(double t) {
    static const double bass[4] = {130.81, 110.0, 87.31, 98.0};
    static const double arp[4][3] = {
        {261.63, 329.63, 392.0}, {220.0, 261.63, 329.63}, {174.61, 220.0, 261.63}, {196.0, 246.94, 293.66}};
    double v = 0;
    for (int bar = 0; bar < 4; ++bar) {
        v += 0.35 * note(t, bass[bar], bar * 2.0, 1.9);
        for (int k = 0; k < 8; ++k)
            v += 0.12 * note(t, arp[bar][k % 3] * (k >= 3 && k < 6 ? 2.0 : 1.0), bar * 2.0 + k * 0.25, 0.45);
    }
    return v;
}

}  // namespace

std::vector<engine::ClipRecipe> gameSounds() {
    return {
        tone("click", 0.04, [](double t) { return std::sin(tau * 1500.0 * t) * std::exp(-t * 90.0) * 0.8; }),
        // 80 Hz and harmonics: one second holds whole cycles, so the loop is seamless
        tone("engine", 1.0,
             [](double t) {
                 return 0.35 * std::sin(tau * 80.0 * t) + 0.2 * std::sin(tau * 160.0 * t) +
                        0.1 * std::sin(tau * 240.0 * t);
             }),
        // a burst of four shots in half a second, looped while soldiers fire
        tone("gunfire", 0.5,
             [](double t) {
                 const double sinceShot = std::fmod(t, 0.125);
                 const double crack = 0.5 * std::sin(tau * 180.0 * t) +
                                      0.5 * std::sin(tau * 1730.0 * t + 3.0 * std::sin(tau * 97.0 * t));
                 return crack * std::exp(-sinceShot * 40.0) * 0.8;
             }),
        // a noise burst over a low thump, both dying away within a quarter second
        tone("shot", 0.25,
             [noise = std::uint32_t{0x2545F491u}](double t) mutable {
                 noise ^= noise << 13;
                 noise ^= noise >> 17;
                 noise ^= noise << 5;
                 const double white = static_cast<double>(noise) / 2147483648.0 - 1.0;
                 return 0.7 * white * std::exp(-t * 28.0) +
                        0.4 * std::sin(tau * 70.0 * t) * std::exp(-t * 18.0);
             }),
        // a 220 Hz buzz chopped 40 times a second by the blades; whole cycles loop seamlessly
        tone("rotor", 1.0,
             [](double t) {
                 const double chop = 0.6 + 0.4 * std::sin(tau * 40.0 * t);
                 return chop * (0.3 * std::sin(tau * 220.0 * t) + 0.12 * std::sin(tau * 440.0 * t) +
                                0.06 * std::sin(tau * 660.0 * t));
             }),
        // a low hum with a slow warble
        tone("saucer", 1.0,
             [](double t) {
                 return (0.7 + 0.3 * std::sin(tau * 3.0 * t)) *
                        (0.3 * std::sin(tau * 110.0 * t) + 0.15 * std::sin(tau * 165.0 * t));
             }),
        // a squeal: a narrow band of noise round 900 Hz, wavering; loops seamlessly
        tone("tyres", 1.0,
             [](double t) {
                 return 0.35 * std::sin(tau * 900.0 * t + 2.0 * std::sin(tau * 7.0 * t)) *
                        (0.6 + 0.4 * std::abs(noiseAt(t)));
             }),
        // a thump and a clatter of metal
        tone("crash", 0.6,
             [](double t) {
                 return 0.55 * std::sin(tau * 70.0 * t) * std::exp(-t * 12.0) +
                        0.4 * noiseAt(t) * std::exp(-t * 7.0);
             }),
        // a deep boom with rumbling debris
        tone("explosion", 2.0,
             [](double t) {
                 const double boom = std::sin(tau * (55.0 - 20.0 * t) * t) * std::exp(-t * 2.5);
                 return 0.5 * boom + 0.4 * noiseAt(t * 0.25) * std::exp(-t * 1.6);
             }),
        // one tick of the last ten seconds
        tone("beep", 0.12,
             [](double t) { return 0.6 * std::sin(tau * 880.0 * t) * std::min(1.0, (0.12 - t) / 0.02); }),
        // a rising major arpeggio, over before the audio pause a second after the win
        tone("complete", 1.0,
             [](double t) {
                 return 0.3 * (note(t, 523.25, 0.0, 0.4) + note(t, 659.25, 0.12, 0.4) +
                               note(t, 783.99, 0.24, 0.4) + note(t, 1046.5, 0.36, 0.6));
             }),
        // a falling minor line
        tone("gameover", 1.6,
             [](double t) {
                 return 0.3 * (note(t, 392.0, 0.0, 0.5) + note(t, 349.23, 0.3, 0.5) +
                               note(t, 311.13, 0.6, 0.5) + note(t, 261.63, 0.9, 0.7));
             }),
        // the menu's eight-second loop: a bass line under a slow arpeggio, notes end inside it
        tone("music", 8.0, music),
    };
}

}  // namespace app
