/*
 * Turns a component class into a ClassInfo whose closures load, print, set and copy fields and
 * call methods by name. The block after MIMBELU_REFLECT becomes the body of a function that
 * receives a ClassBuilder named r. BuildClass runs it once, on the first StaticClass call, and the
 * macro's static flag makes that call at start-up and hands the result to ClassRegistry.
 * FieldTraits converts field values, while FromValue and ToValue convert call arguments and
 * results. The closures cast Component to the concrete class unchecked, so use them only on that
 * class or one derived from it.
 */
#pragma once
// The registration side of the reflection table (see Reflection.h for what it is for).
// Include this only in the .cpp files that hold MIMBELU_REFLECT blocks: it pulls in the JSON
// library and the field conversion templates.
//
// A field type the table does not know is added by specialising FieldTraits<T> with
//   static const char* Name();
//   static bool FromJson(T&, const nlohmann::json&, LoadContext&, std::string& error);
//   static std::string ToText(const T&);
//   static bool FromValue(T&, const Value&);
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Reflection.h"

namespace mimbelu {

// Declared without a body, so registering a field of an unsupported type fails to compile instead
// of failing at run time. Enable lets a specialisation cover a whole category of types, such as
// all integers or all enums.
template <class T, class Enable = void>
struct FieldTraits;

// ---- conversions of loosely typed values --------------------------------------------------

bool ValueToBool(const Value& v, bool& out);
bool ValueToInt(const Value& v, int& out);
bool ValueToFloat(const Value& v, float& out);
bool ValueToString(const Value& v, std::string& out);
Object* ValueToObject(const Value& v);
std::shared_ptr<Asset> ValueToAsset(const Value& v);  // null unless the value holds an asset

template <class T> struct IsRefHandle : std::false_type {};
// Target lets FromValue convert to the plain pointer first and then wrap the result in the handle.
template <class U> struct IsRefHandle<Ref<U>> : std::true_type { using Target = U; };
template <class T> struct IsAssetPointer : std::false_type {};
// True only for a shared pointer to Asset or to a class derived from it. Other shared pointers
// fall through to the later branches of FromValue and ToValue.
template <class T> struct IsAssetPointer<std::shared_ptr<T>> : std::is_base_of<Asset, T> {};

// Returns by value: a method taking `const std::string&` gets a temporary that outlives the call.
template <class A>
std::remove_cvref_t<A> FromValue(const Value& v) {
  using T = std::remove_cvref_t<A>;
  // The order of the branches matters: bool is also an integral type, so it must be tested before
  // the integers, and asset pointers must be caught before the general pointer branch, which
  // treats its target as a scene object.
  if constexpr (std::is_same_v<T, Value>) {
    return v;
  } else if constexpr (std::is_same_v<T, bool>) {
    // The success flag is dropped here and in the branches below, because a method argument must
    // have some value. FieldTraits keeps the flag, so that a field can refuse a value.
    bool b = false; ValueToBool(v, b); return b;
  } else if constexpr (std::is_enum_v<T>) {
    int i = 0; ValueToInt(v, i); return static_cast<T>(i);
  } else if constexpr (std::is_integral_v<T>) {
    // Every integer type passes through int, and the final cast narrows it: 300 for an unsigned
    // 8-bit parameter arrives as 44.
    int i = 0; ValueToInt(v, i); return static_cast<T>(i);
  } else if constexpr (std::is_floating_point_v<T>) {
    float f = 0; ValueToFloat(v, f); return static_cast<T>(f);
  } else if constexpr (std::is_same_v<T, std::string>) {
    std::string s; ValueToString(v, s); return s;
  } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                       std::is_same_v<T, glm::vec4>) {
    if (auto p = std::get_if<T>(&v)) return *p;
    return T{};
  } else if constexpr (IsAssetPointer<T>::value) {
    // The dynamic cast turns an asset of another class into a null pointer.
    return std::dynamic_pointer_cast<typename T::element_type>(ValueToAsset(v));
  } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Asset, std::remove_pointer_t<T>>) {
    // The shared pointer is a temporary, so the raw pointer owns nothing. It stays valid only
    // while another owner keeps the asset alive, and a method that wants to keep the asset should
    // take a shared pointer.
    return dynamic_cast<T>(ValueToAsset(v).get());
  } else if constexpr (std::is_pointer_v<T>) {
    using P = std::remove_pointer_t<T>;
    // Scene objects are matched in steps. The object itself is tried first; then, if a component
    // is wanted and the value holds a game object, that object's component is looked up; if a game
    // object is wanted and the value holds a component, its owner is used. Anything else gives
    // null.
    Object* o = ValueToObject(v);
    if (auto* direct = dynamic_cast<P*>(o)) return direct;
    if constexpr (std::is_base_of_v<Component, P>) {
      if (auto* go = dynamic_cast<GameObject*>(o)) return go->template GetComponent<P>();
    }
    if constexpr (std::is_same_v<P, GameObject>) {
      if (auto* c = dynamic_cast<Component*>(o)) return &c->gameObject();
    }
    return nullptr;
  } else if constexpr (IsRefHandle<T>::value) {
    return T(FromValue<typename IsRefHandle<T>::Target*>(v));
  } else if constexpr (requires { typename T::element_type; }) {
    // A shared pointer to something a Value cannot carry: nothing (wrapping a scene object's raw
    // pointer in a new owner would delete it twice).
    return T{};
  } else {
    // The condition depends on T, so it fires only when this branch is chosen for a real type, not
    // whenever the template is parsed.
    static_assert(sizeof(T) == 0, "no conversion from Value for this parameter type");
  }
}

// Carries a method's result back to a caller that knows only Value. Integers and enums are
// narrowed to int, and floating-point numbers to float. Scene objects travel as a Ref, so the
// result does not keep them alive, whereas an asset travels as a shared pointer and does. A type
// that fits no branch gives an empty Value, unlike FromValue, which refuses to compile.
template <class R>
Value ToValue(R&& r) {
  using T = std::remove_cvref_t<R>;
  if constexpr (std::is_same_v<T, Value>) return r;
  else if constexpr (std::is_same_v<T, bool>) return Value(r);
  else if constexpr (std::is_enum_v<T>) return Value(static_cast<int>(r));
  else if constexpr (std::is_integral_v<T>) return Value(static_cast<int>(r));
  else if constexpr (std::is_floating_point_v<T>) return Value(static_cast<float>(r));
  else if constexpr (std::is_convertible_v<T, std::string>) return Value(std::string(r));
  else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                     std::is_same_v<T, glm::vec4>) return Value(r);
  else if constexpr (IsAssetPointer<T>::value) return Value(std::shared_ptr<Asset>(r));
  else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Object, std::remove_pointer_t<T>>)
    return Value(Ref<Object>(r));
  else if constexpr (requires { r.Get(); } && std::is_convertible_v<decltype(r.Get()), Object*>)
    return Value(Ref<Object>(r.Get()));
  else if constexpr (requires { static_cast<float>(r); }) return Value(static_cast<float>(r));
  else return Value{};
}

// ---- field traits -------------------------------------------------------------------------
// Numbers, booleans, strings and vectors follow the rules of the shared reader (JsonRead.h).

template <>
struct FieldTraits<bool> {
  static const char* Name() { return "bool"; }
  static bool FromJson(bool& out, const nlohmann::json& j, LoadContext&, std::string& err) {
    return jsonread::Bool(j, out, err);
  }
  static std::string ToText(const bool& v) { return v ? "true" : "false"; }
  static bool FromValue(bool& out, const Value& v) { return ValueToBool(v, out); }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static const char* Name() { return "int"; }
  static bool FromJson(T& out, const nlohmann::json& j, LoadContext&, std::string& err) {
    return jsonread::Integer(j, out, err);
  }
  static std::string ToText(const T& v) { return std::to_string(v); }
  // The field is written only after the conversion succeeds, so a refused value leaves the old one
  // in place.
  static bool FromValue(T& out, const Value& v) {
    int i = 0;
    if (!ValueToInt(v, i)) return false;
    out = static_cast<T>(i);
    return true;
  }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static const char* Name() { return "float"; }
  static bool FromJson(T& out, const nlohmann::json& j, LoadContext&, std::string& err) {
    if constexpr (std::is_same_v<T, float>) {
      return jsonread::Float(j, out, err);
    } else {
      // Read through a double of its own so that a refused value never reaches the field.
      double d = 0;
      if (!jsonread::Double(j, d, err)) return false;
      out = static_cast<T>(d);
      return true;
    }
  }
  // The text goes through float, so a double field is shown with float precision only.
  static std::string ToText(const T& v) { return FloatToText(static_cast<float>(v)); }
  static bool FromValue(T& out, const Value& v) {
    float f = 0;
    if (!ValueToFloat(v, f)) return false;
    out = f;
    return true;
  }
};

// Enums are stored as their numbers (the stored format); a name is not accepted here.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  static const char* Name() { return "enum"; }
  static bool FromJson(T& out, const nlohmann::json& j, LoadContext&, std::string& err) {
    // Tested before the range check in Int32 so that a name or a fraction gets a message about
    // enums. The number is not compared with the enumerators: one that matches none of them is
    // stored as it is.
    if (!j.is_number_integer()) {
      err = "expected an enum number, found " + JsonTypeName(j);
      return false;
    }
    int v = 0;
    if (!jsonread::Int32(j, v, err)) return false;
    out = static_cast<T>(v);
    return true;
  }
  static std::string ToText(const T& v) { return std::to_string(static_cast<int>(v)); }
  static bool FromValue(T& out, const Value& v) {
    int i = 0;
    if (!ValueToInt(v, i)) return false;
    out = static_cast<T>(i);
    return true;
  }
};

template <>
struct FieldTraits<std::string> {
  static const char* Name() { return "string"; }
  static bool FromJson(std::string& out, const nlohmann::json& j, LoadContext&, std::string& err) {
    return jsonread::String(j, out, err);
  }
  static std::string ToText(const std::string& v) { return v; }
  static bool FromValue(std::string& out, const Value& v) { return ValueToString(v, out); }
};

// Vectors and colours: [x, y, ...] or {"x":..,"y":..} ({"r","g","b","a"} for colours).
template <int N>
bool VectorFromJson(float* out, const nlohmann::json& j, std::string& err) {
  return jsonread::Vector<N>(j, out, err);
}
std::string VectorToText(const float* v, int n);

template <glm::length_t N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static const char* Name() { return N == 2 ? "vec2" : N == 3 ? "vec3" : "vec4"; }
  static bool FromJson(V& out, const nlohmann::json& j, LoadContext&, std::string& err) {
    // A glm vector keeps its components side by side, so the address of the first serves as an
    // array of N floats.
    return VectorFromJson<N>(&out[0], j, err);
  }
  static std::string ToText(const V& v) { return VectorToText(&v[0], N); }
  static bool FromValue(V& out, const Value& v) {
    if (auto p = std::get_if<V>(&v)) { out = *p; return true; }
    return false;
  }
};

// Rotations: Euler angles in degrees [x, y, z], or a quaternion {"x","y","z","w"}.
template <>
struct FieldTraits<glm::quat> {
  static const char* Name() { return "quat"; }
  static bool FromJson(glm::quat& out, const nlohmann::json& j, LoadContext&, std::string& err);
  static std::string ToText(const glm::quat& q);
  // A rotation can be loaded and printed but not set from a Value; false tells the caller that
  // nothing changed.
  static bool FromValue(glm::quat&, const Value&) { return false; }
};

// References to objects of the same prefab, by path from the prefab's root.
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
  static const char* Name() { return "ref"; }
  static bool FromJson(Ref<T>& out, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
    if (j.is_null()) { out = nullptr; return true; }
    if (!j.is_string()) { err = "expected an object path, found " + JsonTypeName(j); return false; }
    // The target must already be findable through the context when this field is read, because a
    // miss is reported at once and not tried again here.
    GameObject* go = ctx.ResolveObject(j.get<std::string>());
    if (!go) { err = "object \"" + j.get<std::string>() + "\" not found in the prefab"; return false; }
    // The path always names an object, never a component. A Ref to GameObject or Object takes that
    // object itself, and any other type is looked up among its components.
    if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
      out = go;
    } else {
      T* c = go->template GetComponent<T>();
      if (!c) { err = "object \"" + j.get<std::string>() + "\" has no such component"; return false; }
      out = c;
    }
    return true;
  }
  // A component has no name of its own: it is shown by its object's.
  static std::string ToText(const Ref<T>& v) {
    if (!v) return "null";
    if constexpr (std::is_base_of_v<Component, T>) return v->gameObject().name;
    else return v->name;
  }
  static bool FromValue(Ref<T>& out, const Value& v) {
    // Always reports success: a value that leads to no T clears the reference. The asset version
    // below differs, since it refuses a wrong value and keeps the old one.
    out = ::mimbelu::FromValue<T*>(v);
    return true;
  }
};

// Assets by resource path (or inline definition); shared between every holder.
template <class T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static const char* Name() { return "asset"; }
  static bool FromJson(std::shared_ptr<T>& out, const nlohmann::json& j, LoadContext& ctx,
                       std::string& err) {
    if (j.is_null()) { out = nullptr; return true; }
    // The type tells the loader which class the field wants, and the cast then checks what came
    // back. The field is assigned before the test, so after a failure it is null and not its
    // former asset.
    auto a = ctx.LoadAsset(typeid(T), j);
    out = std::dynamic_pointer_cast<T>(a);
    if (!out) {
      err = "asset " + (j.is_string() ? "\"" + j.get<std::string>() + "\"" : std::string("(inline)")) +
            " did not load";
      return false;
    }
    return true;
  }
  static std::string ToText(const std::shared_ptr<T>& v) {
    // An asset without a path is shown by a fixed word, so that it can be told apart from no asset
    // at all.
    return v ? (v->path.empty() ? std::string("(asset)") : v->path) : "null";
  }
  // An asset of the field's class, or none; anything else leaves the field as it was.
  static bool FromValue(std::shared_ptr<T>& out, const Value& v) {
    // An empty Value is a deliberate request to clear the field, so it must be handled before the
    // cast, where it would look like a wrong asset.
    if (std::holds_alternative<std::monostate>(v)) { out = nullptr; return true; }
    auto a = std::dynamic_pointer_cast<T>(ValueToAsset(v));
    if (!a) return false;
    out = std::move(a);
    return true;
  }
};

template <class E>
struct FieldTraits<std::vector<E>> {
  static const char* Name() { return "list"; }
  static bool FromJson(std::vector<E>& out, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
    if (!j.is_array()) { err = "expected a list, found " + JsonTypeName(j); return false; }
    // Elements are gathered in a separate list, so one bad element leaves the field exactly as it
    // was.
    std::vector<E> result;
    result.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      E e{};
      if (!FieldTraits<E>::FromJson(e, j[i], ctx, err)) {
        // Each level puts its own index in front, so a fault in a list of lists reads "[2]: [0]:
        // ..." from the outermost list inwards.
        err = "[" + std::to_string(i) + "]: " + err;
        return false;
      }
      result.push_back(std::move(e));
    }
    out = std::move(result);
    return true;
  }
  static std::string ToText(const std::vector<E>& v) {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + FieldTraits<E>::ToText(v[i]);
    return s + "]";
  }
  static bool FromValue(std::vector<E>&, const Value&) { return false; }
};

template <class E, size_t N>
struct FieldTraits<std::array<E, N>> {
  static const char* Name() { return "array"; }
  static bool FromJson(std::array<E, N>& out, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
    // The length must match exactly: neither a shorter nor a longer list is accepted. As with
    // lists, the result replaces the field only when every element has loaded.
    if (!j.is_array() || j.size() != N) {
      err = "expected a list of " + std::to_string(N) + ", found " + JsonTypeName(j);
      return false;
    }
    std::array<E, N> result{};
    for (size_t i = 0; i < N; ++i)
      if (!FieldTraits<E>::FromJson(result[i], j[i], ctx, err)) {
        err = "[" + std::to_string(i) + "]: " + err;
        return false;
      }
    out = result;
    return true;
  }
  static std::string ToText(const std::array<E, N>& v) {
    std::string s = "[";
    for (size_t i = 0; i < N; ++i) s += (i ? ", " : "") + FieldTraits<E>::ToText(v[i]);
    return s + "]";
  }
  static bool FromValue(std::array<E, N>&, const Value&) { return false; }
};

// Copies a field value for a clone; references are passed through `remap` (lists element by
// element) so that a cloned tree refers to its own objects.
template <class M> struct HoldsRefs : std::false_type {};
template <class T> struct HoldsRefs<Ref<T>> : std::true_type {};
// Containers inherit the answer of their element type, so nesting is followed to the bottom: a
// vector of arrays of Ref<T> counts as holding references, and a vector of floats does not.
template <class E> struct HoldsRefs<std::vector<E>> : HoldsRefs<E> {};
template <class E, size_t N> struct HoldsRefs<std::array<E, N>> : HoldsRefs<E> {};

template <class M>
void CopyFieldValue(M& dst, const M& src, const std::function<Object*(Object*)>& remap) {
  // Values without references are simply assigned. For an asset field this copies the shared
  // pointer, so the original and the clone use the same asset.
  if constexpr (!HoldsRefs<M>::value) {
    dst = src;
  } else if constexpr (requires { src.Get(); }) {
    using T = std::remove_pointer_t<decltype(src.Get())>;
    // An empty or dead reference reaches remap as null, so remap must accept null. Its answer is
    // cast back to T, and an object of another class leaves the clone's reference empty.
    dst = Ref<T>(dynamic_cast<T*>(remap(src.Get())));
  } else {
    // A vector needs its slots before the loop writes to them, while an array has no resize and
    // already has the right length.
    if constexpr (requires { dst.resize(0); }) dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) CopyFieldValue(dst[i], src[i], remap);
  }
}

// ---- the builder --------------------------------------------------------------------------

template <class C>
class ClassBuilder {
public:
  // Keeps a reference only, so the ClassInfo must outlive the builder; BuildClass keeps both in
  // the same scope.
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  // Registers a data member. Each closure captures just the member pointer and reaches the value
  // through the component it is given, so one FieldInfo serves every instance of the class. Values
  // are written straight into the member, and no method of the component hears of the change; use
  // Property when it must react.
  template <class M>
  ClassBuilder& Field(const char* name, M C::*member) {
    FieldInfo f;
    f.name = name;
    f.typeName = FieldTraits<M>::Name();
    f.fromJson = [member](Component& c, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
      return FieldTraits<M>::FromJson(static_cast<C&>(c).*member, j, ctx, err);
    };
    f.toText = [member](const Component& c) {
      return FieldTraits<M>::ToText(static_cast<const C&>(c).*member);
    };
    f.fromValue = [member](Component& c, const Value& v) {
      return FieldTraits<M>::FromValue(static_cast<C&>(c).*member, v);
    };
    f.copy = [member](Component& d, const Component& s, const std::function<Object*(Object*)>& remap) {
      CopyFieldValue(static_cast<C&>(d).*member, static_cast<const C&>(s).*member, remap);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A property with a getter and a setter (both member functions).
  template <class G, class S>
  ClassBuilder& Property(const char* name, G (C::*getter)() const, void (C::*setter)(S)) {
    using M = std::remove_cvref_t<G>;
    FieldInfo f;
    f.name = name;
    f.typeName = FieldTraits<M>::Name();
    f.fromJson = [setter](Component& c, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
      // Loaded into a temporary first, so the setter runs only for a value that converted. M must
      // therefore be default constructible.
      M v{};
      if (!FieldTraits<M>::FromJson(v, j, ctx, err)) return false;
      (static_cast<C&>(c).*setter)(v);
      return true;
    };
    f.toText = [getter](const Component& c) { return FieldTraits<M>::ToText((static_cast<const C&>(c).*getter)()); };
    f.fromValue = [setter](Component& c, const Value& val) {
      M v{};
      if (!FieldTraits<M>::FromValue(v, val)) return false;
      (static_cast<C&>(c).*setter)(v);
      return true;
    };
    // Cloning goes through the setter as well, so whatever the setter does besides storing the
    // value also happens on the clone. It must therefore work on a component that is still being
    // copied.
    f.copy = [getter, setter](Component& d, const Component& s, const std::function<Object*(Object*)>& remap) {
      M v{};
      CopyFieldValue(v, (static_cast<const C&>(s).*getter)(), remap);
      (static_cast<C&>(d).*setter)(v);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // The parameter types are deduced from the method pointer, and they decide how each Value is
  // converted. The arguments are passed on as named variables, which suits parameters taken by
  // value or by const reference.
  template <class R, class... A>
  ClassBuilder& Method(const char* name, R (C::*method)(A...)) {
    AddMethod<R, A...>(name, [method](C& c, auto&&... a) -> R { return (c.*method)(a...); });
    return *this;
  }
  // Const methods have a different pointer type, so they need their own overload; the registration
  // is the same.
  template <class R, class... A>
  ClassBuilder& Method(const char* name, R (C::*method)(A...) const) {
    AddMethod<R, A...>(name, [method](C& c, auto&&... a) -> R { return (c.*method)(a...); });
    return *this;
  }

private:
  template <class R, class... A, class F>
  void AddMethod(const char* name, F f) {
    MethodInfo m;
    m.name = name;
    // Recorded for callers only. Invoke does not compare it with the number of arguments it
    // receives.
    m.arity = sizeof...(A);
    m.call = [f](Component& c, std::span<const Value> args) -> Value {
      return Invoke<R, A...>(f, static_cast<C&>(c), args, std::index_sequence_for<A...>{});
    };
    info_.methods.push_back(std::move(m));
  }

  template <class R, class... A, class F, size_t... I>
  static Value Invoke(F& f, C& c, std::span<const Value> args, std::index_sequence<I...>) {
    static const Value kNone{};
    if constexpr (std::is_void_v<R>) {
      // Each parameter takes the argument at its own position. Missing ones are converted from an
      // empty Value and surplus ones are ignored: a method with two parameters called with one
      // argument gets that argument and then FromValue of nothing.
      f(c, FromValue<A>(I < args.size() ? args[I] : kNone)...);
      return Value{};
    } else if constexpr (std::is_same_v<R, Routine>) {
      // A routine called by name (a message, a delayed call, an animation event) starts on
      // the component, as the content expects of its timed routines.
      c.StartRoutine(f(c, FromValue<A>(I < args.size() ? args[I] : kNone)...));
      return Value{};
    } else {
      return ToValue(f(c, FromValue<A>(I < args.size() ? args[I] : kNone)...));
    }
  }

  ClassInfo& info_;
};

// Each class has one static ClassInfo, built on the first call, so the returned reference stays
// valid and later calls ignore their arguments.
template <class C>
const ClassInfo& BuildClass(const char* name, void (*reflect)(ClassBuilder<C>&)) {
  static ClassInfo info = [&] {
    ClassInfo i;
    i.name = name;
    // Asking for the base's table here builds it first if needed, so the start-up order of the
    // source files does not matter. Every reflected class must therefore name its parent as Super.
    i.base = &C::Super::StaticClass();
    i.type = &typeid(C);
    // A callback still of type `void (Component::*)()` is Component's empty one, not overridden.
    using Callback = void (Component::*)();
    // An override in an intermediate parent counts too, since the member pointer then has that
    // parent's type. A class whose only override is Update gets kUpdateCallback alone.
    i.frameCallbacks = (std::is_same_v<decltype(&C::FixedUpdate), Callback> ? 0u : kFixedUpdateCallback) |
                       (std::is_same_v<decltype(&C::Update), Callback> ? 0u : kUpdateCallback) |
                       (std::is_same_v<decltype(&C::LateUpdate), Callback> ? 0u : kLateUpdateCallback);
    // For an abstract class, or one without a default constructor, create stays unset, so test it
    // before calling.
    if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
      i.create = [] { return std::unique_ptr<Component>(new C()); };
    // The block adds only the class's own fields and methods; inherited ones are reached through
    // base.
    ClassBuilder<C> b(i);
    reflect(b);
    return i;
  }();
  return info;
}

}  // namespace mimbelu

// Two steps are needed because ## pastes its operands unexpanded: the outer macro expands the
// arguments first, and the inner one joins them.
#define MIMBELU_REFLECT_CAT2(a, b) a##b
#define MIMBELU_REFLECT_CAT(a, b) MIMBELU_REFLECT_CAT2(a, b)

// Defines Class::StaticClass() and registers the class by its name at start-up.
#define MIMBELU_REFLECT(Class)                                                              \
  static void MIMBELU_REFLECT_CAT(mimbelu_reflect_, Class)(::mimbelu::ClassBuilder<Class>&); \
  const ::mimbelu::ClassInfo& Class::StaticClass() {                                        \
    return ::mimbelu::BuildClass<Class>(#Class, &MIMBELU_REFLECT_CAT(mimbelu_reflect_, Class)); \
  }                                                                                         \
  static const bool MIMBELU_REFLECT_CAT(mimbelu_registered_, Class) =                       \
      (::mimbelu::ClassRegistry::Add(Class::StaticClass()), true);                          \
  static void MIMBELU_REFLECT_CAT(mimbelu_reflect_, Class)([[maybe_unused]] ::mimbelu::ClassBuilder<Class>& r)
