#pragma once
// The reflection table: every component class registers its fields and callable methods by name.
// One table serves four users: prefab loading (fields), SendMessage and delayed calls by name,
// animation events, and interface bindings (a button's target object and method name).
//
// Declaring a component (header):
//   class Osito : public Component {
//     MIMBELU_COMPONENT(Osito, Component)
//     int cuantos = 5;
//     void Achucha(float fuerza);
//   };
// Registering it (one .cpp; needs "engine/core/Reflect.h"):
//   MIMBELU_REFLECT(Osito) {
//     r.Field("cuantos", &Osito::cuantos);
//     r.Method("Achucha", &Osito::Achucha);
//   }
// Lookups walk up to the base classes, so a subclass inherits what its base registered.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeinfo>
#include <vector>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Value.h"

namespace mimbelu {

class Component;
class GameObject;
class Object;

// Base of loadable assets (materials, textures, meshes, clips, controllers...).
class Asset {
public:
  virtual ~Asset() = default;
  std::string path;  // resource path it was loaded from; empty for assets made at run time
};

// What a field loader may ask of whoever is loading a prefab.
class LoadContext {
public:
  virtual ~LoadContext() = default;
  // An object of the same prefab by path from the prefab's root ("" or "." is the root,
  // "Cuerpo/Cabeza" a descendant); null when it does not resolve.
  virtual GameObject* ResolveObject(const std::string& path) = 0;
  // An asset from a resource path (a JSON string) or an inline definition (a JSON object).
  virtual std::shared_ptr<Asset> LoadAsset(const std::type_info& type, const nlohmann::json& j) = 0;
};

struct FieldInfo {
  std::string name;
  std::string typeName;
  // Sets the field from authored JSON; returns false with a reason in `error`.
  std::function<bool(Component&, const nlohmann::json&, LoadContext&, std::string& error)> fromJson;
  std::function<std::string(const Component&)> toText;
  // Sets the field from a Value (the runner's `set`); false when the value does not convert.
  std::function<bool(Component&, const Value&)> fromValue;
  // Copies the field from another component of the same class (cloning an object tree);
  // `remap` maps a referenced scene object to its clone, or returns it unchanged.
  std::function<void(Component& dst, const Component& src, const std::function<Object*(Object*)>& remap)> copy;
};

struct MethodInfo {
  std::string name;
  int arity = 0;
  std::function<Value(Component&, std::span<const Value>)> call;
};

// The per-frame callbacks a class overrides, as recorded in its ClassInfo.
enum FrameCallback : unsigned {
  kFixedUpdateCallback = 1u << 0,
  kUpdateCallback = 1u << 1,
  kLateUpdateCallback = 1u << 2,
  kEveryFrameCallback = kFixedUpdateCallback | kUpdateCallback | kLateUpdateCallback,
};

struct ClassInfo {
  std::string name;
  const ClassInfo* base = nullptr;
  // The C++ class this entry was built for, and the per-frame callbacks it overrides. A
  // component whose dynamic type is not `type` (a subclass with no entry of its own) may
  // override anything, so the scene visits it for every callback.
  const std::type_info* type = nullptr;
  unsigned frameCallbacks = kEveryFrameCallback;
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract classes
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* FindField(std::string_view field) const;
  // With several overloads registered under one name, the one whose arity matches wins.
  const MethodInfo* FindMethod(std::string_view method, int arity = -1) const;
  bool IsA(const ClassInfo& other) const;
};

class ClassRegistry {
public:
  static void Add(const ClassInfo& info);
  static const ClassInfo* Find(std::string_view name);
  static std::vector<const ClassInfo*> All();
};

// Calls a method by name on one component. Returns false (no log line) when the class has no
// such method; a method that throws is caught and logged.
bool CallMethod(Component& target, std::string_view method, std::span<const Value> args,
                Value* result = nullptr);

}  // namespace mimbelu

#define MIMBELU_COMPONENT(Class, Base)                                             \
public:                                                                            \
  using Super = Base;                                                              \
  static const ::mimbelu::ClassInfo& StaticClass();                                \
  const ::mimbelu::ClassInfo& GetClass() const override { return StaticClass(); } \
                                                                                   \
public:
