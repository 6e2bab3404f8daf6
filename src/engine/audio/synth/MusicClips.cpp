// The music: old lullabies and nursery tunes (all long in the public domain) written as notes,
// with a simple accompaniment from chord symbols, played on small struck and plucked instruments
// made of damped partials. Each piece is one loop: notes that ring past the end wrap round to the
// start, and the reverb is warmed on the loop's own tail, so the seam cannot be heard.
// Each distinct note is rendered once and then added wherever it sounds, which keeps a
// minute-long piece cheap to make.
#include <array>
#include <cctype>
#include <cstring>
#include <map>
#include <string_view>
#include <tuple>

#include "engine/audio/synth/Recipes.h"
#include "engine/audio/synth/SynthKit.h"

namespace mimbelu::synth {
namespace {

constexpr int kRate = 22050;

enum class Instrument { MusicBox, Celesta, Marimba, Pluck, Bass, Pad, Tick };

struct NoteEvent {
  double beat;
  double beats;  // how long it is held
  int midi;
  float velocity;
  Instrument instrument;
};

// ---- the instruments ----

struct Mode {
  float ratio, amp, decay;  // partial ratio, level, 1/e time as a share of the note's
};

std::vector<float> Struck(float hz, float decay, std::span<const Mode> modes, float attack, float maxSeconds) {
  const size_t n = static_cast<size_t>(std::min(decay * 5.0f, maxSeconds) * kRate);
  std::vector<float> s(n);
  std::vector<Partial> ps;
  for (const auto& m : modes)
    if (hz * m.ratio < 0.45f * kRate) ps.push_back({}), ps.back().Start(hz * m.ratio, decay * m.decay, m.amp, kRate);
  const size_t attackFor = static_cast<size_t>(attack * kRate) + 1;
  for (size_t i = 0; i < n; ++i) {
    float v = 0;
    for (auto& p : ps) v += p.Next();
    s[i] = i < attackFor ? v * Smooth(static_cast<float>(i) / static_cast<float>(attackFor)) : v;
  }
  return s;
}

// Harmonic partials, held for `held` seconds and then damped over `release`.
std::vector<float> Held(float hz, float held, float release, std::span<const float> amps, float decay, float attack, float detune) {
  const size_t n = static_cast<size_t>((held + release * 4.0f) * kRate);
  std::vector<float> s(n);
  std::vector<Partial> ps;
  for (size_t k = 0; k < amps.size(); ++k) {
    const float f = hz * static_cast<float>(k + 1);
    if (f >= 0.45f * kRate) break;
    const float d = decay > 0 ? decay / std::pow(static_cast<float>(k + 1), 0.7f) : 0.0f;
    ps.push_back({}), ps.back().Start(f * (1.0f + detune), d, amps[k], kRate, static_cast<float>(k));
    if (detune > 0) ps.push_back({}), ps.back().Start(f * (1.0f - detune), d, amps[k], kRate, static_cast<float>(k) * 2.0f);
  }
  const size_t heldFor = static_cast<size_t>(held * kRate), attackFor = static_cast<size_t>(attack * kRate) + 1;
  const float fall = std::exp(-1.0f / (release * kRate));
  float damp = 1.0f;
  for (size_t i = 0; i < n; ++i) {
    float v = 0;
    for (auto& p : ps) v += p.Next();
    if (i > heldFor) damp *= fall;
    s[i] = v * damp * (i < attackFor ? Smooth(static_cast<float>(i) / static_cast<float>(attackFor)) : 1.0f);
  }
  return s;
}

std::vector<float> RenderNote(Instrument inst, int midi, float held) {
  const float hz = MidiHz(static_cast<float>(midi));
  static constexpr Mode kMusicBox[] = {{1, 1, 1}, {2, 0.2f, 0.4f}, {3, 0.07f, 0.25f}, {5.2f, 0.05f, 0.08f}, {7.3f, 0.05f, 0.01f}};
  static constexpr Mode kCelesta[] = {{1, 1, 1}, {2, 0.1f, 0.3f}, {3, 0.04f, 0.2f}, {4, 0.1f, 0.25f}};
  static constexpr Mode kMarimba[] = {{1, 1, 1}, {3.93f, 0.22f, 0.25f}, {9.2f, 0.05f, 0.08f}};
  static constexpr float kPluck[] = {1.0f, 0.5f, 0.3f, 0.18f, 0.1f, 0.06f, 0.035f, 0.02f};
  static constexpr float kBass[] = {1.0f, 0.35f, 0.12f, 0.05f};
  static constexpr float kPad[] = {1.0f, 0.4f, 0.18f, 0.08f, 0.04f};
  std::vector<float> s;
  switch (inst) {
    case Instrument::MusicBox: s = Struck(hz, std::clamp(2.0f * std::sqrt(523.0f / hz), 0.6f, 3.0f), kMusicBox, 0.0015f, 3.0f); break;
    case Instrument::Celesta: s = Struck(hz, std::clamp(1.3f * std::sqrt(523.0f / hz), 0.5f, 2.5f), kCelesta, 0.004f, 3.0f); break;
    case Instrument::Marimba: s = Struck(hz, std::clamp(0.5f * std::sqrt(440.0f / hz), 0.15f, 1.0f), kMarimba, 0.0025f, 3.0f); break;
    case Instrument::Pluck:
      s = Held(hz, std::min(held, 2.5f), 0.12f, kPluck, std::clamp(1.0f * std::sqrt(220.0f / hz), 0.3f, 2.0f), 0.002f, 0);
      break;
    case Instrument::Bass: s = Held(hz, held, 0.08f, kBass, 1.2f, 0.008f, 0); break;
    case Instrument::Pad: s = Held(hz, held, 0.45f, kPad, 0, std::min(0.4f, 0.3f * held), 0.0025f); break;
    case Instrument::Tick: {
      Rng rng{static_cast<uint32_t>(midi) * 31u + 7u};
      Svf hp;
      hp.Set(5000.0f, 0.7f, kRate);
      s.resize(static_cast<size_t>(0.04f * kRate));
      for (size_t i = 0; i < s.size(); ++i) {
        hp(rng.Next());
        s[i] = hp.high * std::exp(-static_cast<float>(i) / (0.008f * kRate));
      }
      break;
    }
  }
  Normalize(s, 1.0f);
  // Nothing in a note sample may end on a step.
  const size_t fade = std::min(s.size(), static_cast<size_t>(0.05f * kRate));
  for (size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  return s;
}

// ---- the notation ----

// A melody as text: a note is a letter (r: a rest), '#' or '&' for sharp or flat, ' or , for an
// octave up or down from the one of middle C, then its length (1, 2, 4, 8, 16: whole .. sixteenth,
// '.' adds half) which carries over to the next notes. '|' marks bars and is skipped.
void Melody(std::vector<NoteEvent>& out, std::string_view text, double at, Instrument inst, int transpose, float velocity) {
  static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  double length = 1;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != 'r' && (c < 'a' || c > 'g')) {  // bar lines, spaces and anything unknown
      ++i;
      continue;
    }
    int midi = c == 'r' ? -1 : 60 + kSteps[c - 'a'];
    for (++i; i < text.size() && std::strchr("#&',", text[i]); ++i)
      midi += text[i] == '#' ? 1 : text[i] == '&' ? -1 : text[i] == '\'' ? 12 : -12;
    int denominator = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) denominator = denominator * 10 + (text[i] - '0');
    if (denominator > 0) length = 4.0 / denominator;
    if (i < text.size() && text[i] == '.') {
      length *= 1.5;
      ++i;
    }
    if (c != 'r') out.push_back({at, length, midi + transpose, velocity, inst});
    at += length;
  }
}

enum class Pattern {
  Waltz,   // bass on one, the chord on two and three
  Arp4,    // a broken chord in quarters: root, fifth, third, fifth
  Arp8,    // the same in eighths, over two octaves
  Pad,     // the chord held, with its root in the bass
  OomPah,  // bass root, chord, bass fifth, chord: bouncy
  Ticks,   // a soft shaker on the off-beats
  Root,    // the root alone, held low
};

// Chords as "C/3 G7/3 Dm/4": root, quality (m minor, 7 dominant seventh), length in beats.
void Chords(std::vector<NoteEvent>& out, std::string_view text, double at, Pattern pattern, Instrument inst, int transpose, float velocity) {
  static constexpr int kRoots[] = {9, 11, 0, 2, 4, 5, 7};
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] < 'A' || text[i] > 'G') {
      ++i;
      continue;
    }
    const int root = kRoots[text[i++] - 'A'] + transpose;
    bool minor = false, seventh = false;
    for (; i < text.size() && text[i] != '/'; ++i) minor |= text[i] == 'm', seventh |= text[i] == '7';
    double beats = 0;
    for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) beats = beats * 10 + (text[i] - '0');
    const int third = root + (minor ? 3 : 4), fifth = root + 7;
    auto note = [&](double beat, double len, int midi, float v) {
      if (beat < beats - 1e-6) out.push_back({at + beat, len, midi, velocity * v, inst});
    };
    for (double b = 0; b < beats - 1e-6; b += 1) {
      const int beat = static_cast<int>(b);
      switch (pattern) {
        case Pattern::Waltz:
          if (beat % 3 == 0) note(b, 1, root + 48, 1.0f);
          else note(b, 0.9, third + 60, 0.6f), note(b, 0.9, fifth + 60, 0.55f);
          break;
        case Pattern::Arp4: {
          const int seq[] = {root + 48, fifth + 48, third + 60, fifth + 48};
          note(b, 1, seq[beat % 4], beat % 4 == 0 ? 1.0f : 0.7f);
          break;
        }
        case Pattern::Arp8: {
          const int seq[] = {root + 48, fifth + 48, root + 60, third + 60, fifth + 60, third + 60, root + 60, fifth + 48};
          for (int h = 0; h < 2; ++h) note(b + 0.5 * h, 0.5, seq[(beat * 2 + h) % 8], h == 0 ? 0.8f : 0.6f);
          break;
        }
        case Pattern::Pad:
          if (beat == 0) {
            note(0, beats, root + 60, 0.8f), note(0, beats, third + 60, 0.7f), note(0, beats, fifth + 60, 0.7f);
            if (seventh) note(0, beats, root + 70, 0.5f);
          }
          break;
        case Pattern::OomPah:
          if (beat % 2 == 0) note(b, 0.8, (beat % 4 == 0 ? root : fifth - 12) + 48, 1.0f);
          else note(b, 0.4, third + 60, 0.5f), note(b, 0.4, fifth + 60, 0.45f);
          break;
        case Pattern::Ticks: note(b + 0.5, 0.1, 60 + beat % 4, beat % 2 ? 0.8f : 0.6f); break;
        case Pattern::Root:
          if (beat == 0) note(0, beats, root + 36, 1.0f);
          break;
      }
    }
    at += beats;
  }
}

std::string Repeat(std::string_view s, int times) {
  std::string out;
  for (int k = 0; k < times; ++k) (out += s) += ' ';
  return out;
}

// ---- the loop ----

struct Piece {
  float bpm;
  double beats;  // the loop's length
  float reverb;  // wet share
  std::vector<NoteEvent> notes;
};

std::vector<float> Render(const Piece& piece) {
  const double secondsPerBeat = 60.0 / piece.bpm;
  const size_t n = static_cast<size_t>(piece.beats * secondsPerBeat * kRate);
  std::vector<float> dry(n, 0.0f);
  std::map<std::tuple<Instrument, int, int>, std::vector<float>> cache;
  Rng rng{static_cast<uint32_t>(n)};
  for (const auto& e : piece.notes) {
    const bool held = e.instrument == Instrument::Pluck || e.instrument == Instrument::Bass || e.instrument == Instrument::Pad;
    const float seconds = static_cast<float>(e.beats * secondsPerBeat);
    const int key = held ? static_cast<int>(seconds * 100.0f) : 0;  // held notes differ by length
    auto& sample = cache[{e.instrument, e.midi, key}];
    if (sample.empty()) sample = RenderNote(e.instrument, e.midi, static_cast<float>(key) / 100.0f);
    const size_t start = static_cast<size_t>(e.beat * secondsPerBeat * kRate) % n;
    const float v = e.velocity * (1.0f + 0.06f * rng.Next());  // a player's hand is never exactly even
    // Up to the loop's end, then the rest of the ring from its start.
    const size_t len = std::min(sample.size(), n);
    const size_t first = std::min(len, n - start);
    float* to = dry.data() + start;
    const float* from = sample.data();
    for (size_t i = 0; i < first; ++i) to[i] += v * from[i];
    for (size_t i = first; i < len; ++i) dry[i - first] += v * from[i];
  }
  // The reverb first listens to the loop's last seconds, so its tail at the start is the one
  // the end leaves behind.
  Reverb reverb(kRate);
  const size_t warm = std::min(n, static_cast<size_t>(3 * kRate));
  for (size_t i = n - warm; i < n; ++i) reverb(dry[i]);
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = dry[i] + piece.reverb * reverb(dry[i]);
  double mean = 0;
  for (float v : out) mean += v;
  mean /= static_cast<double>(n);
  for (float& v : out) v -= static_cast<float>(mean);
  Normalize(out, 0.6f);
  return out;
}

// Brahms, Wiegenlied (1868), 3/4 with its one-beat upbeat: the loop is two verses.
std::vector<float> Nana() {
  constexpr std::string_view kTune =
      "e8 e8 | g4. e8 e4 | g2 e8 g8 | c'4 b4. a8 | a4 g4 d8 e8 | f4 d4 d8 e8 | f2 d8 f8 | b8 a8 g4 b4 | c'2 c8 c8 | "
      "c'2 a8 f8 | g2 e8 c8 | f4 g4 a4 | g2 c8 c8 | c'2 a8 f8 | g2 e8 c8 | f4 e4 d4 | c2";
  // The bars start after the upbeat; the last one runs over the seam into the next upbeat.
  constexpr std::string_view kChords = "C/3 C/3 G/3 G/3 G7/3 G7/3 G7/3 C/3 F/3 C/3 F/3 C/3 F/3 C/3 G7/3 C/3";
  constexpr int key = 5;  // F major
  Piece p{72, 96, 0.3f, {}};
  Melody(p.notes, kTune, 0, Instrument::MusicBox, key + 12, 1.0f);
  Chords(p.notes, kChords, 1, Pattern::Waltz, Instrument::Pluck, key, 0.3f);
  Melody(p.notes, kTune, 48, Instrument::Celesta, key + 12, 0.9f);
  Melody(p.notes, kTune, 48, Instrument::MusicBox, key + 24, 0.25f);
  Chords(p.notes, kChords, 49, Pattern::Pad, Instrument::Pad, key, 0.22f);
  Chords(p.notes, kChords, 49, Pattern::Root, Instrument::Bass, key, 0.3f);
  return Render(p);
}

// "Ah ! vous dirai-je, maman" (Twinkle, Twinkle, Little Star), 4/4: two verses.
std::vector<float> Estrellita() {
  constexpr std::string_view kTune =
      "c4 c4 g4 g4 | a4 a4 g2 | f4 f4 e4 e4 | d4 d4 c2 | g4 g4 f4 f4 | e4 e4 d2 | g4 g4 f4 f4 | e4 e4 d2 | "
      "c4 c4 g4 g4 | a4 a4 g2 | f4 f4 e4 e4 | d4 d4 c2";
  constexpr std::string_view kChords =
      "C/2 C/2 F/2 C/2 F/2 C/2 G/2 C/2 C/2 G7/2 C/2 G/2 C/2 G7/2 C/2 G/2 C/2 C/2 F/2 C/2 F/2 C/2 G/2 C/2";
  constexpr int key = 2;  // D major
  Piece p{92, 96, 0.25f, {}};
  Melody(p.notes, kTune, 0, Instrument::Marimba, key + 12, 1.0f);
  Chords(p.notes, kChords, 0, Pattern::Arp4, Instrument::Pluck, key, 0.35f);
  Melody(p.notes, kTune, 48, Instrument::MusicBox, key + 12, 0.9f);
  Melody(p.notes, kTune, 48, Instrument::Celesta, key + 24, 0.2f);
  Chords(p.notes, kChords, 48, Pattern::Arp8, Instrument::Pluck, key, 0.28f);
  Chords(p.notes, kChords, 48, Pattern::Pad, Instrument::Pad, key, 0.15f);
  return Render(p);
}

// "Au clair de la lune", 4/4: two verses, the second an octave brighter over a pad.
std::vector<float> Luna() {
  constexpr std::string_view kTune =
      "c4 c4 c4 d4 | e2 d2 | c4 e4 d4 d4 | c1 | c4 c4 c4 d4 | e2 d2 | c4 e4 d4 d4 | c1 | "
      "d4 d4 d4 d4 | a,2 a,2 | d4 c4 b,4 a,4 | g,1 | c4 c4 c4 d4 | e2 d2 | c4 e4 d4 d4 | c1";
  constexpr std::string_view kChords =
      "C/4 C/2 G/2 C/2 G/2 C/4 C/4 C/2 G/2 C/2 G/2 C/4 G7/4 Dm/4 G7/4 G/4 C/4 C/2 G/2 C/2 G/2 C/4";
  constexpr int key = 5;  // F major
  Piece p{88, 128, 0.3f, {}};
  Melody(p.notes, kTune, 0, Instrument::Celesta, key + 12, 1.0f);
  Chords(p.notes, kChords, 0, Pattern::Arp4, Instrument::Pluck, key, 0.3f);
  Melody(p.notes, kTune, 64, Instrument::MusicBox, key + 12, 0.9f);
  Melody(p.notes, kTune, 64, Instrument::Marimba, key + 24, 0.2f);
  Chords(p.notes, kChords, 64, Pattern::Pad, Instrument::Pad, key, 0.2f);
  Chords(p.notes, kChords, 64, Pattern::Root, Instrument::Bass, key, 0.3f);
  Chords(p.notes, kChords, 64, Pattern::Arp8, Instrument::Pluck, key, 0.22f);
  return Render(p);
}

// The shop: "Frère Jacques" as a brisk round, the voices coming in two bars apart.
std::vector<float> Tienda() {
  constexpr std::string_view kTune =
      "c4 d4 e4 c4 | c4 d4 e4 c4 | e4 f4 g2 | e4 f4 g2 | g8 a8 g8 f8 e4 c4 | g8 a8 g8 f8 e4 c4 | c4 g,4 c2 | c4 g,4 c2";
  Piece p{150, 160, 0.18f, {}};
  for (int k = 0; k < 5; ++k) Melody(p.notes, kTune, 32.0 * k, Instrument::Marimba, 12, 1.0f);
  for (int k = 0; k < 3; ++k) Melody(p.notes, kTune, 40 + 32.0 * k, Instrument::MusicBox, 24, 0.55f);
  for (int k = 0; k < 2; ++k) Melody(p.notes, kTune, 48 + 32.0 * k, Instrument::Pluck, 12, 0.6f);
  Melody(p.notes, kTune, 56, Instrument::Celesta, 24, 0.5f);
  const std::string bars = Repeat("C/4", 40);
  Chords(p.notes, bars, 0, Pattern::OomPah, Instrument::Pluck, 0, 0.45f);
  Chords(p.notes, bars, 0, Pattern::Ticks, Instrument::Tick, 0, 0.12f);
  return Render(p);
}

constexpr Recipe kMusic[] = {
    {"musica/nana", SynthFamily::Music, kRate, &Nana},
    {"musica/estrellita", SynthFamily::Music, kRate, &Estrellita},
    {"musica/luna", SynthFamily::Music, kRate, &Luna},
    {"musica/tienda", SynthFamily::Music, kRate, &Tienda},
};

}  // namespace

std::span<const Recipe> MusicRecipes() { return kMusic; }

}  // namespace mimbelu::synth
