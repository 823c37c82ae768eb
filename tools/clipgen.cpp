// clipgen: synthesises the game's sound clips into WAV files at build time, so the repository
// carries no binary audio. Two bites for eating ("Audios/eat1", "Audios/eat2": a low thump under
// a short crunch of filtered noise); two music loops, the start screens' ("Audios/music", a
// mallet melody over a bass line) and a softer, slower one for play ("Audios/music_play"), their
// tails wrapped round so that a loop has no seam; and the short effects: a button's tap, a
// flip's whoosh and thud, a pick-up's rising notes, a coin's two chimes, the win and the loss
// jingles, the guard's alarm and the countdown's tick. Every clip is normalised below full scale
// (the bites highest, the music lowest, so that the bites stay clear over it) and faded at both
// ends, so nothing clips or clicks.
//
//   clipgen <resources folder>   writes <folder>/Audios/<name>.wav (16-bit PCM, mono, 22050 Hz)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

// A fixed noise source: the same clips on every machine and every build.
struct Noise {
    uint32_t state = 0x2545F491u;
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

// One-pole filters, the coefficient from a cut-off frequency.
double onePole(double hz) { return 1.0 - std::exp(-2.0 * kPi * hz / kRate); }

// One bite at `start` seconds: a thump whose pitch falls fast, under a crunch of band-limited
// noise that comes in a few grains, as teeth go through something crisp.
void addBite(Samples& out, double start, double pitch, double gain, Noise& noise) {
    const size_t first = static_cast<size_t>(start * kRate);
    const double grains[] = {0.0, 0.011, 0.024, 0.038, 0.055, 0.078};
    const double grainGain[] = {1.0, 0.75, 0.85, 0.6, 0.45, 0.3};
    const double lowA = onePole(3600.0 * pitch), highA = onePole(700.0 * pitch);
    double low = 0, high = 0, phase = 0;
    for (size_t i = first; i < out.size(); ++i) {
        const double t = static_cast<double>(i - first) / kRate;
        if (t > 0.2) break;
        // The thump: 260 Hz falling to 90 Hz.
        const double f = (90.0 + 170.0 * std::exp(-t / 0.025)) * pitch;
        phase += 2.0 * kPi * f / kRate;
        const double thumpEnv = (1.0 - std::exp(-t / 0.002)) * std::exp(-t / 0.045);
        const double thump = std::sin(phase) * thumpEnv * 0.8;
        // The crunch: noise between about 700 Hz and 3.6 kHz, shaped by its grains.
        low += lowA * (noise.next() - low);
        high += highA * (low - high);
        const double band = low - high;
        double grain = 0;
        for (size_t g = 0; g < std::size(grains); ++g)
            if (t >= grains[g]) grain += grainGain[g] * std::exp(-(t - grains[g]) / 0.006);
        const double crunch = band * grain * std::exp(-t / 0.07) * 2.2;
        out[i] += gain * (thump + crunch);
    }
}

// A mallet note: a sine with two soft overtones, a quick attack and a ringing decay. Written
// modulo the buffer's length, so that a tail past the end rings on at the start of the loop.
void addNote(Samples& loop, double start, double hz, double gain, double ring) {
    const size_t n = loop.size();
    const size_t first = static_cast<size_t>(start * kRate);
    const size_t length = static_cast<size_t>(ring * 5.0 * kRate);
    for (size_t k = 0; k < length; ++k) {
        const double t = static_cast<double>(k) / kRate;
        const double env = (1.0 - std::exp(-t / 0.008)) * std::exp(-t / ring);
        const double w = 2.0 * kPi * hz * t;
        const double v = std::sin(w) + 0.22 * std::sin(2.0 * w) * std::exp(-t / 0.15) + 0.06 * std::sin(3.0 * w);
        loop[(first + k) % n] += gain * env * v;
    }
}

double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// The peak brought to `peak` (below full scale), the first and last milliseconds faded; a loop
// (no fade-in) keeps its shape.
void finish(Samples& s, double peak, double fadeIn, double fadeOut) {
    // A gentle high-pass first (not on a loop, whose start must follow its end): no offset
    // left to click when the sound starts or stops.
    double prevIn = 0, prevOut = 0;
    const double r = 1.0 - 2.0 * kPi * 30.0 / kRate;
    for (double& v : s) {
        if (fadeIn <= 0.0) break;
        const double y = v - prevIn + r * prevOut;
        prevIn = v;
        prevOut = y;
        v = y;
    }
    double top = 0;
    for (double v : s) top = std::max(top, std::fabs(v));
    if (top > 0)
        for (double& v : s) v *= peak / top;
    const size_t in = static_cast<size_t>(fadeIn * kRate), out = static_cast<size_t>(fadeOut * kRate);
    for (size_t i = 0; i < in && i < s.size(); ++i) s[i] *= static_cast<double>(i) / static_cast<double>(in);
    for (size_t i = 0; i < out && i < s.size(); ++i)
        s[s.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(out));
}

Samples eat1() {
    Samples s(static_cast<size_t>(0.24 * kRate), 0.0);
    Noise noise;
    addBite(s, 0.0, 1.0, 1.0, noise);
    finish(s, 0.7, 0.002, 0.02);
    return s;
}

Samples eat2() {
    // Two quick bites, the second a little lower and softer.
    Samples s(static_cast<size_t>(0.36 * kRate), 0.0);
    Noise noise;
    noise.state = 0x9E3779B9u;
    addBite(s, 0.0, 1.12, 1.0, noise);
    addBite(s, 0.14, 0.94, 0.8, noise);
    finish(s, 0.7, 0.002, 0.02);
    return s;
}

Samples music() {
    // 16 beats at 96 a minute (10 s): C, A minor, F, G, a bar each; a pentatonic melody in
    // eighths with rests, and the roots below.
    const double beat = 60.0 / 96.0;
    Samples s(static_cast<size_t>(16 * beat * kRate), 0.0);
    const int roots[] = {48, 45, 41, 43};
    for (int bar = 0; bar < 4; ++bar) {
        addNote(s, bar * 4 * beat, midiHz(roots[bar] - 12), 0.55, 0.9);
        addNote(s, (bar * 4 + 2) * beat, midiHz(roots[bar] - 5), 0.25, 0.6);
    }
    // Eighth-note steps: a MIDI note, or 0 for a rest.
    const int melody[32] = {72, 0, 76, 79, 0, 76, 74, 0,  69, 0,  72, 76, 0,  74, 72, 0,
                            69, 0, 72, 77, 0, 76, 72, 69, 67, 71, 74, 0,  79, 0,  74, 0};
    for (int i = 0; i < 32; ++i)
        if (melody[i]) addNote(s, i * beat * 0.5, midiHz(melody[i]), 0.35, 0.35);
    // A loop is heard end to start: no fades, only the level.
    finish(s, 0.35, 0.0, 0.0);
    return s;
}

// A plain tone with a quick attack and an exponential decay, added at `start` seconds; `bend`
// multiplies the pitch over the tone's length (1 keeps it), `bright` adds the octave.
void addTone(Samples& out, double start, double hz, double gain, double decay, double bend = 1.0, double bright = 0.3) {
    const size_t first = static_cast<size_t>(start * kRate);
    double phase = 0;
    for (size_t i = first; i < out.size(); ++i) {
        const double t = static_cast<double>(i - first) / kRate;
        const double env = (1.0 - std::exp(-t / 0.004)) * std::exp(-t / decay);
        if (t > decay * 8.0) break;
        const double f = hz * std::pow(bend, std::min(t / (decay * 4.0), 1.0));
        phase += 2.0 * kPi * f / kRate;
        out[i] += gain * env * (std::sin(phase) + bright * std::sin(2.0 * phase));
    }
}

Samples tap() {
    // A soft wooden click: a high blip over its own octave, gone in 60 ms.
    Samples s(static_cast<size_t>(0.07 * kRate), 0.0);
    addTone(s, 0.0, 1320.0, 1.0, 0.012, 0.85, 0.2);
    finish(s, 0.4, 0.001, 0.01);
    return s;
}

Samples flip() {
    // A whoosh of noise whose filter opens and closes, then the piece's thud on the floor.
    Samples s(static_cast<size_t>(0.5 * kRate), 0.0);
    Noise noise;
    noise.state = 0x1B873593u;
    double low = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        if (t > 0.32) break;
        const double open = std::sin(kPi * t / 0.32);
        low += onePole(300.0 + 2500.0 * open) * (noise.next() - low);
        s[i] += low * open * 0.9;
    }
    addTone(s, 0.26, 95.0, 1.4, 0.06, 0.6, 0.1);
    finish(s, 0.6, 0.004, 0.03);
    return s;
}

Samples pickup() {
    // Two quick notes up a fifth, bright.
    Samples s(static_cast<size_t>(0.32 * kRate), 0.0);
    addTone(s, 0.0, midiHz(88), 0.8, 0.05);
    addTone(s, 0.07, midiHz(95), 1.0, 0.07);
    finish(s, 0.45, 0.002, 0.03);
    return s;
}

Samples coin() {
    // The classic coin: a short B, then a ringing E above it.
    Samples s(static_cast<size_t>(0.45 * kRate), 0.0);
    addTone(s, 0.0, midiHz(83), 0.8, 0.03, 1.0, 0.5);
    addTone(s, 0.06, midiHz(88), 1.0, 0.09, 1.0, 0.5);
    finish(s, 0.45, 0.001, 0.04);
    return s;
}

Samples win() {
    // Up a major arpeggio to the octave, the last note held over a chord.
    Samples s(static_cast<size_t>(1.5 * kRate), 0.0);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) addNote(s, i * 0.12, midiHz(notes[i]), 0.5, i == 3 ? 0.45 : 0.15);
    addNote(s, 0.36, midiHz(60), 0.4, 0.5);
    addNote(s, 0.36, midiHz(64), 0.3, 0.5);
    finish(s, 0.6, 0.002, 0.12);
    return s;
}

Samples lose() {
    // Down, slower, in minor, ending low.
    Samples s(static_cast<size_t>(1.6 * kRate), 0.0);
    const int notes[] = {67, 63, 60, 55};
    for (int i = 0; i < 4; ++i) addNote(s, i * 0.22, midiHz(notes[i]), 0.5, i == 3 ? 0.5 : 0.2);
    finish(s, 0.55, 0.002, 0.15);
    return s;
}

Samples alarm() {
    // Two high-low calls, a whistle's alarm.
    Samples s(static_cast<size_t>(0.7 * kRate), 0.0);
    for (int i = 0; i < 2; ++i) {
        addTone(s, i * 0.3, 1175.0, 0.9, 0.05, 1.0, 0.35);
        addTone(s, i * 0.3 + 0.13, 880.0, 0.9, 0.05, 1.0, 0.35);
    }
    finish(s, 0.5, 0.002, 0.04);
    return s;
}

Samples tick() {
    // A woodblock: a short knock, low enough not to be a tap.
    Samples s(static_cast<size_t>(0.09 * kRate), 0.0);
    addTone(s, 0.0, 780.0, 1.0, 0.015, 0.9, 0.6);
    finish(s, 0.45, 0.001, 0.01);
    return s;
}

Samples musicPlay() {
    // The match's loop: slower (80 a minute, 12 s), fewer notes, lower, so that it sits under
    // the match's own sounds. F, D minor, B flat, C; a melody in quarters with rests.
    const double beat = 60.0 / 80.0;
    Samples s(static_cast<size_t>(16 * beat * kRate), 0.0);
    const int roots[] = {41, 38, 46, 48};
    for (int bar = 0; bar < 4; ++bar) {
        addNote(s, bar * 4 * beat, midiHz(roots[bar] - 12), 0.5, 1.1);
        addNote(s, (bar * 4 + 2) * beat, midiHz(roots[bar] - 5), 0.2, 0.7);
    }
    const int melody[16] = {65, 0, 69, 72, 62, 0, 65, 69, 70, 0, 69, 65, 67, 0, 64, 0};
    for (int i = 0; i < 16; ++i)
        if (melody[i]) addNote(s, i * beat, midiHz(melody[i]), 0.25, 0.45);
    finish(s, 0.2, 0.0, 0.0);
    return s;
}

bool writeWav(const std::filesystem::path& file, const Samples& s) {
    std::vector<unsigned char> w(44 + s.size() * 2);
    auto u32 = [&w](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) w[at + static_cast<size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
    };
    auto u16 = [&w](size_t at, uint16_t v) {
        w[at] = static_cast<unsigned char>(v);
        w[at + 1] = static_cast<unsigned char>(v >> 8);
    };
    const auto bytes = static_cast<uint32_t>(s.size() * 2);
    std::copy_n("RIFF", 4, w.begin());
    u32(4, 36 + bytes);
    std::copy_n("WAVEfmt ", 8, w.begin() + 8);
    u32(16, 16);
    u16(20, 1);  // PCM
    u16(22, 1);  // mono
    u32(24, kRate);
    u32(28, kRate * 2);
    u16(32, 2);
    u16(34, 16);
    std::copy_n("data", 4, w.begin() + 36);
    u32(40, bytes);
    for (size_t i = 0; i < s.size(); ++i) {
        const double v = std::clamp(s[i], -1.0, 1.0) * 32767.0;
        u16(44 + 2 * i, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v))));
    }
    FILE* f = std::fopen(file.string().c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(w.data(), 1, w.size(), f) == w.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::printf("Synthesises the game's sounds into FOLDER/Audios/ as WAV files.\n%s",
                    "usage: clipgen <resources folder>\\n");
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: clipgen <resources folder>\n");
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "Audios";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    struct Clip {
        const char* name;
        Samples samples;
    } clips[] = {{"eat1", eat1()}, {"eat2", eat2()}, {"music", music()},   {"music_play", musicPlay()},
                 {"tap", tap()},   {"flip", flip()}, {"pickup", pickup()}, {"coin", coin()},
                 {"win", win()},   {"lose", lose()}, {"alarm", alarm()},   {"tick", tick()}};
    for (const Clip& c : clips) {
        const auto file = dir / (std::string(c.name) + ".wav");
        if (!writeWav(file, c.samples)) {
            std::fprintf(stderr, "clipgen: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    return 0;
}
