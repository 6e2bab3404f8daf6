#pragma once
// Base of everything that lives in a scene (game objects and components).
//
// An Object carries a name and a shared "alive" flag. Weak handles (Ref<T>, see Ref.h) keep the
// flag, not the object, so a handle to a destroyed object reads as null instead of dangling.
#include <memory>
#include <string>

namespace mimbelu {

class Object {
public:
  Object() : alive_(std::make_shared<bool>(true)) {}
  virtual ~Object() { *alive_ = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::string name;

  // How the debug log names this object.
  virtual std::string LogName() const { return name; }

  // False once Destroy took effect (or DestroyImmediate ran); the memory may still exist.
  bool IsAlive() const { return *alive_; }
  const std::shared_ptr<bool>& AliveFlag() const { return alive_; }

protected:
  void MarkDead() { *alive_ = false; }

private:
  std::shared_ptr<bool> alive_;
};

}  // namespace mimbelu
