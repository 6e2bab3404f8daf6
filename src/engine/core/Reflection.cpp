/*
 * Keeps the name-to-class table behind reflection and converts between dynamic Values, text and
 * JSON. A call by name goes from CallMethod through the target's ClassInfo and up its base chain
 * to a MethodInfo, whose stored function runs inside Scene::Guard. The Value converters report
 * failure through a false return or a null pointer, so a caller can try one type and fall back to
 * another. The table stores pointers to ClassInfo objects it does not own, so those must outlive
 * it.
 */
#include "engine/core/Reflection.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"

namespace mimbelu {
namespace {
// A function-local static is built on first use, so classes can register during static
// initialisation whatever the order of the .cpp files. The transparent std::less<> lets Find look
// up a string_view without building a string.
std::map<std::string, const ClassInfo*, std::less<>>& Registry() {
  static std::map<std::string, const ClassInfo*, std::less<>> registry;
  return registry;
}
}  // namespace

// Searches the class before its bases, so a field registered again under the same name in a
// subclass hides the base's one.
const FieldInfo* ClassInfo::FindField(std::string_view field) const {
  for (const ClassInfo* c = this; c; c = c->base)
    for (const auto& f : c->fields)
      if (f.name == field) return &f;
  return nullptr;
}

// An exact arity match anywhere up the chain beats a nearer overload with another arity. Failing
// that, the first one met is returned: with arities 1 and 2 registered in that order, asking for 0
// gives the first.
const MethodInfo* ClassInfo::FindMethod(std::string_view method, int arity) const {
  const MethodInfo* any = nullptr;
  for (const ClassInfo* c = this; c; c = c->base)
    for (const auto& m : c->methods)
      if (m.name == method) {
        if (arity < 0 || m.arity == arity) return &m;
        if (!any) any = &m;
      }
  return any;
}

bool ClassInfo::IsA(const ClassInfo& other) const {
  for (const ClassInfo* c = this; c; c = c->base)
    if (c == &other) return true;
  return false;
}

// The first registration of a name stays in place; adding the same ClassInfo again is silent.
void ClassRegistry::Add(const ClassInfo& info) {
  auto [it, inserted] = Registry().emplace(info.name, &info);
  if (!inserted && it->second != &info) Log::Error(fmt::format("class {} registered twice", info.name));
}

const ClassInfo* ClassRegistry::Find(std::string_view name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> ClassRegistry::All() {
  std::vector<const ClassInfo*> out;
  for (const auto& [_, c] : Registry()) out.push_back(c);
  return out;
}

// Returns true once a method is found, even if it threw; `result` then receives the default Value.
bool CallMethod(Component& target, std::string_view method, std::span<const Value> args, Value* result) {
  const MethodInfo* m = target.GetClass().FindMethod(method, static_cast<int>(args.size()));
  if (!m) return false;
  Value r;
  Scene::Guard(m->name.c_str(), &target, [&] { r = m->call(target, args); });
  if (result) *result = std::move(r);
  return true;
}

// ---- Value ----------------------------------------------------------------------------------

std::string FloatToText(float f) {
  // Shortest text that reads back as the same float.
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  // to_chars writes no terminating zero, so the length comes from res.ptr.
  return std::string(buf, res.ptr);
}

std::string ValueToText(const Value& v) {
  struct Visitor {
    std::string operator()(std::monostate) const { return "none"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const { return FloatToText(f); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const glm::vec2& x) const { return VectorToText(&x[0], 2); }
    std::string operator()(const glm::vec3& x) const { return VectorToText(&x[0], 3); }
    std::string operator()(const glm::vec4& x) const { return VectorToText(&x[0], 4); }
    std::string operator()(const Ref<Object>& o) const { return o ? o->name : "null"; }
    std::string operator()(const std::shared_ptr<Asset>& a) const {
      return a ? (a->path.empty() ? std::string("(asset)") : a->path) : "null";
    }
  };
  return std::visit(Visitor{}, v);
}

// Floats and other strings, such as "yes", are refused and leave `out` unchanged.
bool ValueToBool(const Value& v, bool& out) {
  if (auto b = std::get_if<bool>(&v)) { out = *b; return true; }
  if (auto i = std::get_if<int>(&v)) { out = *i != 0; return true; }
  if (auto s = std::get_if<std::string>(&v)) {
    if (*s == "true" || *s == "1") { out = true; return true; }
    if (*s == "false" || *s == "0") { out = false; return true; }
  }
  return false;
}

bool ValueToInt(const Value& v, int& out) {
  if (auto i = std::get_if<int>(&v)) { out = *i; return true; }
  if (auto b = std::get_if<bool>(&v)) { out = *b; return true; }
  // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
  if (auto f = std::get_if<float>(&v)) { out = static_cast<int>(*f); return true; }
  if (auto s = std::get_if<std::string>(&v)) {
    auto r = std::from_chars(s->data(), s->data() + s->size(), out);
    // The whole string must be a number. "12a" returns false although `out` already holds 12, so
    // read `out` only after a true result.
    return r.ec == std::errc() && r.ptr == s->data() + s->size();
  }
  return false;
}

bool ValueToFloat(const Value& v, float& out) {
  if (auto f = std::get_if<float>(&v)) { out = *f; return true; }
  if (auto i = std::get_if<int>(&v)) { out = static_cast<float>(*i); return true; }
  if (auto s = std::get_if<std::string>(&v)) {
    auto r = std::from_chars(s->data(), s->data() + s->size(), out);
    return r.ec == std::errc() && r.ptr == s->data() + s->size();
  }
  return false;
}

// Everything but the empty Value converts; a null reference becomes the text "null".
bool ValueToString(const Value& v, std::string& out) {
  if (std::holds_alternative<std::monostate>(v)) return false;
  out = ValueToText(v);
  return true;
}

Object* ValueToObject(const Value& v) {
  if (auto o = std::get_if<Ref<Object>>(&v)) return o->Get();
  return nullptr;
}

std::shared_ptr<Asset> ValueToAsset(const Value& v) {
  if (auto a = std::get_if<std::shared_ptr<Asset>>(&v)) return *a;
  return nullptr;
}

// ---- JSON helpers -----------------------------------------------------------------------------

std::string VectorToText(const float* v, int n) {
  std::string s = "(";
  for (int i = 0; i < n; ++i) s += (i ? ", " : "") + FloatToText(v[i]);
  return s + ")";
}

bool FieldTraits<glm::quat>::FromJson(glm::quat& out, const nlohmann::json& j, LoadContext&, std::string& err) {
  if (j.is_object() && j.contains("w")) {
    float q[4];
    if (!VectorFromJson<4>(q, j, err)) return false;
    // The array holds x, y, z, w, while the glm constructor takes w first. Normalizing lets
    // authored values be slightly off unit length.
    out = glm::normalize(glm::quat(q[3], q[0], q[1], q[2]));
    return true;
  }
  // Without a "w" key the value is read as three Euler angles, the form ToText prints.
  float e[3];
  if (!VectorFromJson<3>(e, j, err)) return false;
  out = Transform::Euler({e[0], e[1], e[2]});
  return true;
}

std::string FieldTraits<glm::quat>::ToText(const glm::quat& q) {
  const glm::vec3 e = Transform::ToEuler(q);
  return VectorToText(&e[0], 3);
}

}  // namespace mimbelu
