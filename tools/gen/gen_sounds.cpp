// Writes the game's sound effects, synthesised: 16-bit mono WAV at 22050 Hz under
// Data/Sound/ and the GUI click Data/Gui/buttonclick.wav.
// Usage: gen_sounds OUTPUT_ROOT
#include "content_io.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Builds each sound as a vector of samples, layer by layer, and hands it to Put, which sets its
// level and writes it. Glide makes decaying sine sweeps, while Noise and Voice push random or
// pulsed signals through band-pass filters. The recipe functions add such layers with Mix, which
// does not clamp, so gains inside a recipe are only relative until Normalise fixes the peak. main
// runs the recipes in turn and stops at the first file that cannot be written.
constexpr int Rate = 22050;
constexpr double Pi = 3.14159265358979;
using Wave = std::vector<double>;

Wave Silence(double seconds) {
    return Wave(size_t(seconds * Rate), 0.0);
}

// A two-pole band-pass filter (constant peak gain), run over a signal in place.
struct BandPass {
    // The four coefficients come first because MakeBandPass fills them by position. The other
    // fields hold the last two inputs and outputs and start at zero, so each signal needs a filter
    // of its own.
    double B0, B2, A1, A2, X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
};
BandPass MakeBandPass(double freq, double q) {
    // Dividing by a0 here spares Run a division per sample. A larger q makes alpha smaller and the
    // band narrower; freq has to stay below half of Rate, 11025 Hz.
    double w = 2 * Pi * freq / Rate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    return {alpha / a0, -alpha / a0, -2 * std::cos(w) / a0, (1 - alpha) / a0};
}
double Run(BandPass& f, double x) {
    double y = f.B0 * x + f.B2 * f.X2 - f.A1 * f.Y1 - f.A2 * f.Y2;
    // The older value must be saved before the newer one overwrites it, or the filter loses its
    // two-sample memory.
    f.X2 = f.X1;
    f.X1 = x;
    f.Y2 = f.Y1;
    f.Y1 = y;
    return y;
}

// Scales a wave so that its loudest sample is at 'peak'.
void Normalise(Wave& w, double peak) {
    // The tiny floor avoids a division by zero, so an all-zero wave simply stays silent.
    double m = 1e-9;
    for (double v : w)
        m = std::max(m, std::fabs(v));
    for (double& v : w)
        v *= peak / m;
}

// Short fades at both ends so that no sound starts or stops with a click.
void Fade(Wave& w, double in, double out) {
    size_t ni = size_t(in * Rate), no = size_t(out * Rate);
    // With Put's 0.002 s, ni is 44: sample 0 is scaled by 0, sample 1 by 1/44. The size test keeps
    // waves shorter than the fade in bounds.
    for (size_t i = 0; i < ni && i < w.size(); ++i)
        w[i] *= double(i) / ni;
    for (size_t i = 0; i < no && i < w.size(); ++i)
        w[w.size() - 1 - i] *= double(i) / no;
}

// A voice: a glottal pulse train at a gliding pitch through vowel formants.
Wave Voice(double seconds, double f0a, double f0b, double f1, double f2, double breath,
           uint64_t seed) {
    Wave w = Silence(seconds);
    Rng r = MakeRng(seed);
    BandPass a = MakeBandPass(f1, 6), b = MakeBandPass(f2, 8), c = MakeBandPass(2600, 10);
    double phase = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        // Here t is the fraction of the whole length, not seconds as in Noise and Glide, so pitch
        // and envelope stretch with the duration.
        double t = double(i) / w.size();
        double f0 = f0a + (f0b - f0a) * t + 6 * std::sin(2 * Pi * 5.5 * i / Rate);
        phase += f0 / Rate;
        // phase counts cycles and keeps only the fraction, which makes 1 - 2 * phase a sawtooth
        // falling from 1 to -1 once per period. Adding up f0 / Rate avoids jumps while the pitch
        // moves.
        phase -= std::floor(phase);
        double src = (1 - 2 * phase) * (1 - breath) + (NextUnit(r) * 2 - 1) * breath;
        w[i] = Run(a, src) + 0.6 * Run(b, src) + 0.15 * Run(c, src);
        // The attack takes the first twelfth of the sound, about 0.13 s of Oo's 1.6 s, and the
        // power term brings the level down towards zero at the end.
        double env = std::min(1.0, t * 12) * std::pow(1 - t, 0.7);
        w[i] *= env;
    }
    return w;
}

// Filtered noise with an envelope given by a function of time in seconds.
template <class Env>
Wave Noise(double seconds, double freq, double q, uint64_t seed, Env env) {
    Wave w = Silence(seconds);
    Rng r = MakeRng(seed);
    BandPass f = MakeBandPass(freq, q);
    for (size_t i = 0; i < w.size(); ++i)
        w[i] = Run(f, NextUnit(r) * 2 - 1) * env(double(i) / Rate);
    return w;
}

// A sine whose frequency glides exponentially from fa to fb, with a decaying envelope.
Wave Glide(double seconds, double fa, double fb, double decay) {
    Wave w = Silence(seconds);
    double phase = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        // Equal times give equal frequency ratios: 220 to 55 Hz passes 110 Hz at the halfway
        // point. Both frequencies must be above zero.
        double t = double(i) / Rate, f = fa * std::pow(fb / fa, t / seconds);
        // The phase is summed step by step because sin(2 * Pi * f * t) with a changing f would
        // give the wrong pitch.
        phase += 2 * Pi * f / Rate;
        w[i] = std::sin(phase) * std::exp(-t * decay);
    }
    return w;
}

void Mix(Wave& into, const Wave& w, double gain, double at = 0) {
    size_t o = size_t(at * Rate);
    // The target grows when a layer ends after it, so a recipe may start from an empty wave or
    // place a layer past the current end.
    if (into.size() < o + w.size()) into.resize(o + w.size(), 0.0);
    for (size_t i = 0; i < w.size(); ++i)
        into[o + i] += w[i] * gain;
}

Wave Death() {
    Wave w = Glide(1.4, 220, 55, 2.2);
    Mix(w, Noise(0.5, 300, 1.2, 1, [](double t) { return std::exp(-t * 9); }), 1.2);
    Mix(w, Voice(0.9, 260, 120, 600, 1000, 0.25, 2), 0.7, 0.05);
    return w;
}

Wave Oo() {
    return Voice(1.6, 430, 230, 480, 850, 0.15, 3);
} // a long falling "o-o-o"

Wave Dow() {
    Wave w = Glide(0.45, 330, 190, 4);
    Mix(w, Glide(0.45, 660, 380, 6), 0.25);
    return w;
}

Wave TheGame() {
    Wave w;
    const double notes[] = {392, 494, 587, 784, 988};
    for (int i = 0; i < 5; ++i) {
        Wave n = Glide(0.9, notes[i], notes[i] * 1.003, 3.5);
        Mix(n, Glide(0.9, notes[i] * 2, notes[i] * 2.006, 5), 0.3);
        // Notes start 0.09 s apart and overlap: the fifth starts at 0.36 s and ends at about 1.26
        // s, which sets the final length.
        Mix(w, n, 0.5, i * 0.09);
    }
    return w;
}

Wave Landing() {
    Wave w = Glide(0.3, 110, 50, 14);
    Mix(w, Noise(0.12, 900, 0.8, 4, [](double t) { return std::exp(-t * 40); }), 0.8);
    return w;
}

Wave Hhh() {
    return Noise(0.35, 1800, 0.9, 5,
                 [](double t) { return std::min(1.0, t * 30) * std::exp(-t * 7); });
}

Wave Efforts() {
    Wave w = Noise(0.9, 1400, 1.1, 6, [](double t) {
        // A half sine that peaks at 0.275 s and is silent from 0.55 s on, exactly where the voice
        // mixed in below begins.
        return std::sin(Pi * std::min(1.0, t / 0.55)) * (t < 0.55 ? 1.0 : 0.0);
    });
    Mix(w, Voice(0.35, 300, 240, 700, 1200, 0.5, 7), 0.5, 0.55);
    return w;
}

Wave Explosion() {
    Wave w = Noise(3.2, 120, 0.6, 8,
                   [](double t) { return std::min(1.0, t * 60) * std::exp(-t * 1.6); });
    Mix(w, Noise(1.2, 900, 0.7, 9, [](double t) { return std::exp(-t * 5); }), 0.6);
    Mix(w, Glide(2.5, 70, 30, 1.4), 0.9);
    return w;
}

Wave Pong(double freq) {
    Wave w = Glide(0.22, freq, freq * 1.8, 22);
    Mix(w, Glide(0.08, freq * 2.5, freq * 3.5, 60), 0.2);
    return w;
}

Wave Splash() {
    Wave w = Noise(0.8, 1500, 0.7, 10,
                   [](double t) { return std::min(1.0, t * 80) * std::exp(-t * 6); });
    Mix(w, Noise(0.5, 500, 1.0, 11, [](double t) { return std::exp(-t * 9); }), 0.7);
    for (int i = 0; i < 4; ++i)
        Mix(w, Pong(700 + 230 * i), 0.25, 0.08 + 0.09 * i);
    return w;
}

// The underwater loop: deep rumble and bubbles, built so that its end runs into its start.
Wave InWater() {
    const double seconds = 3.0;
    Wave w = Noise(seconds + 0.5, 160, 0.5, 12, [](double) { return 1.0; });
    Rng r = MakeRng(13);
    for (int i = 0; i < 9; ++i)
        Mix(w, Pong(400 + NextInt(r, 500)), 0.12, 0.2 + NextUnit(r) * (seconds - 0.4));
    // cross-fade the extra half second over the beginning, then cut
    size_t n = size_t(seconds * Rate), x = size_t(0.5 * Rate);
    // At i = 0 the sample is wholly w[n], the natural successor of the last kept sample w[n - 1],
    // so the loop point has no jump; the original start then fades in. A bubble can begin as late
    // as 2.8 s and run slightly past 3 s, and that tail is folded in too.
    for (size_t i = 0; i < x; ++i) {
        double t = double(i) / x;
        w[i] = w[i] * t + w[n + i] * (1 - t);
    }
    w.resize(n);
    return w;
}

Wave Click() {
    Wave w = Glide(0.04, 2400, 1200, 90);
    Mix(w, Noise(0.02, 4000, 1.0, 14, [](double t) { return std::exp(-t * 300); }), 0.5);
    return w;
}

// The wave is taken by value, so scaling and fading touch only this copy. Pass fade = false for a
// loop, since fades would leave a dip at the seam.
bool Put(const std::string& root, const std::string& rel, Wave w, double peak, bool fade = true) {
    Normalise(w, peak);
    if (fade) Fade(w, 0.002, 0.02);
    return WriteWav16(OutPath(root, rel), w, Rate);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_sounds OUTPUT_ROOT\n");
        return 2;
    }
    const std::string r = argv[1];
    // The && chain builds a sound only once the one before it has been written; files already
    // written stay in place after a failure.
    bool ok = Put(r, "Data/Sound/death.wav", Death(), 0.9) &&
              Put(r, "Data/Sound/Oo.wav", Oo(), 0.8) && Put(r, "Data/Sound/Dow.wav", Dow(), 0.7) &&
              Put(r, "Data/Sound/TheGame.wav", TheGame(), 0.7) &&
              Put(r, "Data/Sound/Jump.wav", Landing(), 0.8) &&
              Put(r, "Data/Sound/Hhh.wav", Hhh(), 0.6) &&
              Put(r, "Data/Sound/Efforts.wav", Efforts(), 0.7) &&
              Put(r, "Data/Sound/Explo.wav", Explosion(), 0.95) &&
              Put(r, "Data/Sound/pong1.wav", Pong(1100), 0.5) &&
              Put(r, "Data/Sound/pong2.wav", Pong(1300), 0.5) &&
              Put(r, "Data/Sound/pong3.wav", Pong(950), 0.5) &&
              Put(r, "Data/Sound/pong4.wav", Pong(1500), 0.5) &&
              Put(r, "Data/Sound/Water.wav", Splash(), 0.7) &&
              Put(r, "Data/Sound/inwater.wav", InWater(), 0.5, false) &&
              Put(r, "Data/Gui/buttonclick.wav", Click(), 0.6);
    return ok ? 0 : 1;
}
