/*
 * Turns a resource path into a shared asset, either by running the registered generator the path
 * names or by finding a file and handing it to the loader of the requested type. Loaders,
 * generators and the cache live in one process-wide registry, so registration has to come before
 * the first load that needs it. Paths are normalised first, and generator names are tried before
 * files. Failures come back as null with a reason in a string, and only the logging Load prints
 * it. Preloading fills the same cache without knowing the asset type, and a later typed load finds
 * the result there.
 */
#include "engine/resources/Resources.h"
#include "engine/resources/Preload.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unordered_map>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"

namespace mimbelu {
namespace {

struct TypeEntry {
  // Order matters: ResolveFile tries these in turn and the first existing file wins.
  std::vector<std::string> extensions;
  // Stays empty for a type that registered only an inline loader; ResolveFile tests for that
  // before a file load goes ahead.
  Resources::FileLoader load;
  Resources::InlineLoader loadInline;
};

struct Registry {
  std::unordered_map<std::type_index, TypeEntry> types;
  // std::less<> lets find() take a string_view, so a lookup by name builds no temporary string.
  std::map<std::string, Resources::Generator, std::less<>> generators;
  // Keyed by type and the file (or generator path) the resource resolved to.
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache;
};

Registry& Reg() {
  // Built on the first call, so a registration made from another file's static initialiser still
  // finds a constructed registry.
  static Registry r;
  return r;
}

bool HasExtension(std::string_view path, std::string_view ext) {
  // The comparison is strict and case-sensitive: ".json" alone has no extension, since nothing
  // would be left as a name, and "a.PNG" does not match ".png".
  return path.size() > ext.size() && path.substr(path.size() - ext.size()) == ext;
}

std::string TypeName(const std::type_info& t) {
  std::string n = t.name();
  // Itanium mangling of mimbelu::X is N7mimbelu<len>XE; keep just X for messages.
  const auto p = n.find("mimbelu");
  if (p != std::string::npos) {
    // 7 is the length of "mimbelu". For "N7mimbelu6PrefabE" this leaves "6PrefabE", the digits are
    // skipped, and dropping the closing E gives "Prefab". A name without the namespace is returned
    // as it is.
    size_t i = p + 7;
    while (i < n.size() && std::isdigit(static_cast<unsigned char>(n[i]))) ++i;
    n = n.substr(i);
    if (!n.empty() && n.back() == 'E') n.pop_back();
  }
  return n;
}

// Runs a generator on a normalised path ("procedural/sphere?segments=16"); null with the reason.
std::shared_ptr<Asset> RunGenerator(const Resources::Generator& generator, std::string_view name,
                                    const std::string& norm, std::string& error) {
  GeneratorArgs args;
  args.path = norm;
  if (auto q = norm.find('?'); q != std::string::npos) {
    std::string_view rest = std::string_view(norm).substr(q + 1);
    // Splits the query without any percent-decoding. "a=1&b&a=2" gives a="2" and b="", because a
    // repeated key overwrites the earlier one, a key without '=' gets an empty value and empty
    // pairs are skipped. Only the first '=' splits, so "x=1=2" gives x="1=2".
    while (!rest.empty()) {
      const auto amp = rest.find('&');
      const std::string_view pair = rest.substr(0, amp);
      const auto eq = pair.find('=');
      if (!pair.empty())
        args.values[std::string(pair.substr(0, eq))] =
            eq == std::string_view::npos ? std::string() : std::string(pair.substr(eq + 1));
      rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    }
  }
  std::shared_ptr<Asset> a;
  try {
    a = generator(args);
  } catch (const std::exception& e) {
    error = fmt::format("generator \"{}\" failed: {}", name, e.what());
    return nullptr;
  }
  if (!a) {
    error = fmt::format("generator \"{}\" made nothing", norm);
    return nullptr;
  }
  // The query stays in the asset's path, so loading that path again reaches the same cache key.
  a->path = norm;
  return a;
}

}  // namespace

bool Resources::ReadJsonFile(const AssetSource& src, nlohmann::json& out, std::string& error) {
  std::ifstream in(src.full, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    error = "cannot be read";
    return false;
  }
  return jsonread::Parse(ss.str(), out, error);
}

std::string GeneratorArgs::String(std::string_view key, std::string fallback) const {
  auto it = values.find(key);
  return it == values.end() ? fallback : it->second;
}

float GeneratorArgs::Float(std::string_view key, float fallback) const {
  auto it = values.find(key);
  if (it == values.end()) return fallback;
  float v = fallback;
  const auto& s = it->second;
  // from_chars ignores the locale and stops at the first character it cannot use, so "0.5m" reads
  // as 0.5. Text that does not start with a number, including a leading space or '+', and
  // out-of-range values give the fallback.
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() ? v : fallback;
}

int GeneratorArgs::Int(std::string_view key, int fallback) const {
  auto it = values.find(key);
  if (it == values.end()) return fallback;
  int v = fallback;
  const auto& s = it->second;
  // Parsing stops at the first non-digit, so "16px" gives 16 and "2.5" gives 2; an overflowing
  // number gives the fallback.
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() ? v : fallback;
}

bool Resources::NormalizePath(std::string_view path, std::string& out, std::string& error) {
  // Cleared before path is read, so path must not be a view into out.
  out.clear();
  std::string_view query;
  if (auto q = path.find('?'); q != std::string_view::npos) {
    // The query is set aside with its '?' and appended unchanged, so slashes and dots inside it
    // are not treated as path parts: "a//b?x=../c" becomes "a/b?x=../c".
    query = path.substr(q);
    path = path.substr(0, q);
  }
  if (path.find('\0') != std::string_view::npos) {
    error = "a resource path may not contain a NUL character";
    return false;
  }
  // Joining an absolute path onto the assets root with filesystem's '/' would discard the root, so
  // these forms are refused before the path is split.
  if (!path.empty() && (path.front() == '/' || path.front() == '\\' || path.front() == '~' ||
                        (path.size() >= 2 && path[1] == ':'))) {
    error = fmt::format("resource path \"{}\" is absolute; paths are relative to assets/", path);
    return false;
  }
  std::vector<std::string_view> parts;
  size_t start = 0;
  // With <= an empty path still makes one pass over an empty part and ends in the "empty" error
  // below. The loop ends because start moves to one past the end after the last part.
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    // Compared as a whole part, so a name such as "a..b" is allowed.
    if (part == "..") {
      error = fmt::format("resource path \"{}\" leaves assets/ (\"..\")", path);
      return false;
    }
    if (!part.empty() && part != ".") parts.push_back(part);
    start = end + 1;
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '/';
    out += parts[i];
  }
  if (out.empty()) {
    error = "empty resource path";
    return false;
  }
  out += query;
  return true;
}

bool Resources::ResolveFile(const std::type_info& type, std::string_view path, AssetSource& out,
                            std::string& error) {
  std::string norm;
  if (!NormalizePath(path, norm, error)) return false;
  auto it = Reg().types.find(type);
  if (it == Reg().types.end() || !it->second.load) {
    error = fmt::format("no loader for {} assets", TypeName(type));
    return false;
  }
  const auto& exts = it->second.extensions;
  const std::filesystem::path root = AssetsDir::Get();
  std::vector<std::string> candidates;
  bool hasOwnExtension = false;
  for (const auto& e : exts)
    if (HasExtension(norm, e)) hasOwnExtension = true;
  // A path that already carries an extension is tried as written first, then with each one
  // appended: "a.png" is tried before "a.png.png".
  if (hasOwnExtension) candidates.push_back(norm);
  for (const auto& e : exts) candidates.push_back(norm + e);
  for (const auto& c : candidates) {
    std::error_code ec;
    const std::filesystem::path full = root / c;
    // The error_code overload makes a filesystem failure count as "not this candidate" instead of
    // throwing.
    if (std::filesystem::is_regular_file(full, ec)) {
      out.file = c;
      out.full = full;
      out.path = norm;
      // Removes one extension at most, so "a" and "a.json" both report the path "a".
      for (const auto& e : exts)
        if (HasExtension(out.path, e)) { out.path.resize(out.path.size() - e.size()); break; }
      return true;
    }
  }
  error = fmt::format("{} \"{}\" not found under assets/", TypeName(type), norm);
  return false;
}

std::shared_ptr<Asset> Resources::TryLoad(const std::type_info& type, std::string_view path, std::string& error) {
  error.clear();
  // Null with an empty error is how callers tell "no asset wanted" from a failure.
  if (path.empty()) return nullptr;
  Registry& reg = Reg();
  std::string norm;
  if (!NormalizePath(path, norm, error)) return nullptr;

  // Procedural assets: the part before '?' names a generator.
  const std::string_view name = std::string_view(norm).substr(0, norm.find('?'));
  // A generator whose name equals the path wins over a file there, even when there is no query.
  if (auto g = reg.generators.find(name); g != reg.generators.end()) {
    // The whole query is part of the key, so the same arguments in another order make a separate
    // asset.
    const auto key = std::make_pair(std::type_index(type), norm);
    if (auto c = reg.cache.find(key); c != reg.cache.end()) return c->second;
    std::shared_ptr<Asset> a = RunGenerator(g->second, name, norm, error);
    if (!a) return nullptr;
    const Asset& made = *a;
    // Types must match exactly; a subclass of the requested type is refused too. The rejected
    // asset is not cached, so asking again runs the generator again.
    if (std::type_index(typeid(made)) != std::type_index(type)) {
      error = fmt::format("generator \"{}\" makes {}, not {}", name, TypeName(typeid(made)), TypeName(type));
      return nullptr;
    }
    reg.cache[key] = a;
    return a;
  }
  if (norm.find('?') != std::string::npos) {
    error = fmt::format("no generator named \"{}\"", name);
    return nullptr;
  }

  AssetSource src;
  if (!ResolveFile(type, norm, src, error)) return nullptr;
  // Keyed by the resolved file, so a path written with or without its extension shares one asset.
  const auto key = std::make_pair(std::type_index(type), src.file);
  if (auto c = reg.cache.find(key); c != reg.cache.end()) return c->second;
  std::shared_ptr<Asset> a;
  try {
    a = reg.types.at(type).load(src, error);
  } catch (const std::exception& e) {
    error = e.what();
    a = nullptr;
  }
  if (!a) {
    // Load logs only a non-empty error, so a loader that gave no reason still needs one here.
    if (error.empty()) error = "did not load";
    error = src.file + ": " + error;
    return nullptr;
  }
  a->path = src.path;
  // A loader may have loaded (and cached) the same key meanwhile through a nested reference;
  // the first one stays so identity holds.
  auto [it, inserted] = reg.cache.emplace(key, a);
  return it->second;
}

std::shared_ptr<Asset> Resources::Load(const std::type_info& type, std::string_view path) {
  std::string error;
  auto a = TryLoad(type, path, error);
  if (!a && !error.empty()) Log::Error(error);
  return a;
}

std::shared_ptr<Asset> Resources::LoadInline(const std::type_info& type, const nlohmann::json& def,
                                             std::string& error) {
  error.clear();
  // Strings and "generator" objects go through TryLoad and so are cached and shared, unlike the
  // definitions built by the inline loader below.
  if (def.is_string()) return TryLoad(type, def.get<std::string>(), error);
  if (!def.is_object()) {
    error = "expected a resource path or an inline definition";
    return nullptr;
  }
  if (auto g = def.find("generator"); g != def.end()) {
    if (!g->is_string()) {
      error = "\"generator\" must be a path string";
      return nullptr;
    }
    return TryLoad(type, g->get<std::string>(), error);
  }
  auto it = Reg().types.find(type);
  if (it == Reg().types.end() || !it->second.loadInline) {
    error = fmt::format("{} assets cannot be defined inline", TypeName(type));
    return nullptr;
  }
  try {
    auto a = it->second.loadInline(def, error);
    if (!a && error.empty()) error = "did not load";
    return a;
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
}

void Resources::RegisterLoader(const std::type_info& type, std::vector<std::string> extensions, FileLoader fn) {
  // Creates the entry if needed and leaves loadInline alone, so the file and inline loaders can be
  // registered in either order. Registering again replaces the earlier loader.
  auto& e = Reg().types[type];
  e.extensions = std::move(extensions);
  e.load = std::move(fn);
}

void Resources::RegisterInlineLoader(const std::type_info& type, InlineLoader fn) {
  Reg().types[type].loadInline = std::move(fn);
}

void Resources::RegisterGenerator(std::string name, Generator fn) {
  // The name is matched against a normalised path cut at '?', so it must be registered in that
  // form: "a//b" would never be found.
  Reg().generators[std::move(name)] = std::move(fn);
}

bool Resources::HasGenerator(std::string_view name) {
  return Reg().generators.find(name) != Reg().generators.end();
}

std::shared_ptr<Asset> PreloadGenerated(std::string_view path, std::string& error) {
  error.clear();
  Registry& reg = Reg();
  std::string norm;
  if (!Resources::NormalizePath(path, norm, error)) return nullptr;
  const std::string_view name = std::string_view(norm).substr(0, norm.find('?'));
  const auto g = reg.generators.find(name);
  if (g == reg.generators.end()) {
    error = fmt::format("no generator named \"{}\"", name);
    return nullptr;
  }
  // Already made for some type: the typed load that asked for it found it in the cache.
  for (const auto& [key, asset] : reg.cache)
    if (key.second == norm) return asset;
  std::shared_ptr<Asset> a = RunGenerator(g->second, name, norm, error);
  if (!a) return nullptr;
  const Asset& made = *a;
  // Stored under the type actually made, which is the key TryLoad builds when a field asks for
  // exactly that type.
  reg.cache[std::make_pair(std::type_index(typeid(made)), norm)] = a;
  return a;
}

// Loaders and generators stay registered. The next load of a path makes a new object, distinct
// from the one earlier holders still have.
void Resources::ClearCache() { Reg().cache.clear(); }
size_t Resources::CacheSize() { return Reg().cache.size(); }

}  // namespace mimbelu
