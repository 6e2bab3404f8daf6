// Cost of one preference flush: the game saves after nearly every care action, many times a
// minute, with about 60 keys in the store.
//
// PrefStore (SQLite WAL, one sealed row rewritten per changed key) against the physical floor of
// the disk (one small block overwritten in place and fsync'ed: no flush with full durability can
// cost less) and the usual mobile way of keeping preferences (every key serialized into one
// file, written to a temporary file, fsync'ed and renamed over the old one, then the directory
// fsync'ed). With
// PrefDurability::Full both reach the storage before returning; Normal is shown for reference:
// it survives a crash of the program, not a power cut. BM_FlushBesideFloorAndPeer runs the three
// in turns within each iteration and reports store_over_floor (goal: below 2) and peer_over_store.
//
// Files go under $MIMBELU_BENCH_DIR, or the working directory (use a real disk, not tmpfs:
// fsync is the cost being measured). Wall time, not CPU time, is what a flush costs the frame.
#include "engine/prefs/PrefStore.h"
#include "engine/time/DateTime.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace mimbelu {
namespace {
namespace fs = std::filesystem;

constexpr int kKeys = 60;

fs::path BenchDir(const char* name) {
  const char* base = std::getenv("MIMBELU_BENCH_DIR");
  const fs::path dir = fs::path(base && *base ? base : fs::current_path()) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The game's mix: value-and-date pairs, counters and a few texts.
void FillGameSizedStore(PrefStore& store) {
  const std::string date = DateTime(2021, 3, 1, 11, 0, 0, DateTimeKind::Local).ToBinaryText();
  for (int i = 0; i < 20; ++i) {
    store.SetFloat(fmt::format("vital{}value", i), 50.0f + i);
    store.SetString(fmt::format("vital{}fecha", i), date);
  }
  for (int i = 0; i < 15; ++i) store.SetInt(fmt::format("item{}cantidad", i), i);
  for (int i = 0; i < 5; ++i) store.SetString(fmt::format("prenda{}", i), fmt::format("camiseta_{}", i));
}

void PrefStoreFlushOneKey(benchmark::State& state, PrefDurability durability) {
  const fs::path dir = BenchDir("prefs_bench_store");
  {
    PrefStore store;
    if (!store.Open(dir, durability)) {
      state.SkipWithError("cannot open the store");
      return;
    }
    FillGameSizedStore(store);
    store.Save();
    float v = 0.0f;
    for (auto _ : state) {
      store.SetFloat("vital0value", v += 0.5f);
      if (!store.Save()) state.SkipWithError("save failed");
    }
    state.counters["keys"] = static_cast<double>(store.Keys().size());
  }
  fs::remove_all(dir);
}

void BM_PrefStoreFlushOneKey_Full(benchmark::State& state) { PrefStoreFlushOneKey(state, PrefDurability::Full); }
void BM_PrefStoreFlushOneKey_Normal(benchmark::State& state) { PrefStoreFlushOneKey(state, PrefDurability::Normal); }

// The floor: one 4 KiB block of an existing file overwritten in place, then fsync'ed.
void BM_DiskFloorOverwriteFsync(benchmark::State& state) {
  const fs::path dir = BenchDir("prefs_bench_floor");
  const fs::path path = dir / "block";
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  std::string block(4096, 'a');
  if (fd < 0 || ::write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size()) || ::fsync(fd) != 0) {
    state.SkipWithError("cannot write the block file");
  } else {
    char c = 0;
    for (auto _ : state) {
      block[0] = ++c;
      if (::pwrite(fd, block.data(), block.size(), 0) != static_cast<ssize_t>(block.size()) || ::fsync(fd) != 0)
        state.SkipWithError("write failed");
    }
  }
  if (fd >= 0) ::close(fd);
  fs::remove_all(dir);
}

// The peer: the whole map as one XML file, replaced atomically on every flush.
class WholeFilePrefs {
public:
  explicit WholeFilePrefs(fs::path dir) : dir_(std::move(dir)), path_(dir_ / "prefs.xml"), tmp_(dir_ / "prefs.xml.tmp") {}

  void Set(const std::string& key, std::string value) { values_[key] = std::move(value); }

  bool Save() const {
    std::string text = "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n";
    for (const auto& [key, value] : values_) text += fmt::format("    <string name=\"{}\">{}</string>\n", key, value);
    text += "</map>\n";
    const int fd = ::open(tmp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tmp_.c_str(), path_.c_str()) == 0;
    const int dfd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      ok = ::fsync(dfd) == 0 && ok;
      ::close(dfd);
    }
    return ok;
  }

private:
  fs::path dir_, path_, tmp_;
  std::map<std::string, std::string> values_;
};

void BM_WholeFileRewriteFlushOneKey(benchmark::State& state) {
  const fs::path dir = BenchDir("prefs_bench_file");
  {
    WholeFilePrefs prefs(dir);
    PrefStore source;  // same keys and values, as text
    FillGameSizedStore(source);
    for (const PrefEntry& e : source.Keys()) prefs.Set(e.key, PrefValueText(e.value));
    prefs.Save();
    float v = 0.0f;
    for (auto _ : state) {
      prefs.Set("vital0value", fmt::format("{}", v += 0.5f));
      if (!prefs.Save()) state.SkipWithError("save failed");
    }
  }
  fs::remove_all(dir);
}

// The three side by side, in alternating runs of kBurst flushes each, so that the disk's mood is
// the same for all (flushes of one kind in a row: interleaved one by one, each fsync would also
// pay for the journal entries the others left). The counters give each one's mean and the two
// ratios the store is judged by.
void BM_FlushBesideFloorAndPeer(benchmark::State& state) {
  constexpr int kBurst = 32;
  const fs::path dir = BenchDir("prefs_bench_side_by_side");
  const int fd = ::open((dir / "block").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  std::string block(4096, 'a');
  PrefStore store;
  WholeFilePrefs peer(dir);
  if (fd < 0 || ::write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size()) || ::fsync(fd) != 0 ||
      !store.Open(dir / "store", PrefDurability::Full)) {
    state.SkipWithError("cannot set up the files");
    if (fd >= 0) ::close(fd);
    return;
  }
  FillGameSizedStore(store);
  store.Save();
  for (const PrefEntry& e : store.Keys()) peer.Set(e.key, PrefValueText(e.value));
  peer.Save();
  using Clock = std::chrono::steady_clock;
  Clock::duration floor{}, flush{}, rewrite{};
  float v = 0.0f;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kBurst; ++i) {
      block[0] = static_cast<char>(block[0] + 1);
      if (::pwrite(fd, block.data(), block.size(), 0) != static_cast<ssize_t>(block.size()) || ::fsync(fd) != 0)
        state.SkipWithError("write failed");
    }
    const auto t1 = Clock::now();
    for (int i = 0; i < kBurst; ++i) {
      store.SetFloat("vital0value", v += 0.5f);
      if (!store.Save()) state.SkipWithError("save failed");
    }
    const auto t2 = Clock::now();
    for (int i = 0; i < kBurst; ++i) {
      peer.Set("vital0value", fmt::format("{}", v += 0.5f));
      if (!peer.Save()) state.SkipWithError("save failed");
    }
    const auto t3 = Clock::now();
    floor += t1 - t0;
    flush += t2 - t1;
    rewrite += t3 - t2;
  }
  ::close(fd);
  const auto us = [&](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(state.iterations() * kBurst);
  };
  state.counters["floor_us"] = us(floor);
  state.counters["store_us"] = us(flush);
  state.counters["peer_us"] = us(rewrite);
  state.counters["store_over_floor"] = us(flush) / us(floor);
  state.counters["peer_over_store"] = us(rewrite) / us(flush);
  store.Close();
  fs::remove_all(dir);
}

BENCHMARK(BM_FlushBesideFloorAndPeer)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_DiskFloorOverwriteFsync)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(7);
BENCHMARK(BM_PrefStoreFlushOneKey_Full)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(7);
BENCHMARK(BM_WholeFileRewriteFlushOneKey)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(7);
BENCHMARK(BM_PrefStoreFlushOneKey_Normal)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(7);

}  // namespace
}  // namespace mimbelu
