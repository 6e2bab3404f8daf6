#include "engine/anim/Animator.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace mimbelu {

MIMBELU_REFLECT(Animator) {
  r.Method("SetFloat", &Animator::SetFloat);
  r.Method("SetBool", &Animator::SetBool);
  r.Method("SetTrigger", &Animator::SetTrigger);
  r.Method("ResetTrigger", &Animator::ResetTrigger);
}

void Animator::DeclareParameter(const std::string& name, const AnimatorParameter& initial) { params_[name] = initial; }

AnimatorParameter* Animator::Find(const std::string& name, AnimatorParameterType type) {
  auto it = params_.find(name);
  if (it == params_.end()) {
    if (!acceptUndeclared) {
      if (warned_.insert(name).second)
        Log::Warning(fmt::format("Animator has no parameter \"{}\"", name), &gameObject());
      return nullptr;
    }
    AnimatorParameter p;
    p.type = type;
    it = params_.emplace(name, p).first;
  }
  return &it->second;
}

void Animator::SetFloat(const std::string& n, float v) {
  if (auto* p = Find(n, AnimatorParameterType::Float)) p->f = v;
}
float Animator::GetFloat(const std::string& n) const {
  auto it = params_.find(n);
  return it == params_.end() ? 0.0f : it->second.f;
}
void Animator::SetInteger(const std::string& n, int v) {
  if (auto* p = Find(n, AnimatorParameterType::Int)) p->i = v;
}
int Animator::GetInteger(const std::string& n) const {
  auto it = params_.find(n);
  return it == params_.end() ? 0 : it->second.i;
}
void Animator::SetBool(const std::string& n, bool v) {
  if (auto* p = Find(n, AnimatorParameterType::Bool)) p->b = v;
}
bool Animator::GetBool(const std::string& n) const {
  auto it = params_.find(n);
  return it != params_.end() && it->second.b;
}
void Animator::SetTrigger(const std::string& n) {
  if (auto* p = Find(n, AnimatorParameterType::Trigger)) p->b = true;
}
void Animator::ResetTrigger(const std::string& n) {
  auto it = params_.find(n);
  if (it != params_.end()) it->second.b = false;
}
bool Animator::IsTriggerSet(const std::string& n) const { return GetBool(n); }

std::string Animator::ParameterText(const std::string& n) const {
  auto it = params_.find(n);
  if (it == params_.end()) return "absent";
  const auto& p = it->second;
  switch (p.type) {
    case AnimatorParameterType::Float: return FloatToText(p.f);
    case AnimatorParameterType::Int: return std::to_string(p.i);
    default: return p.b ? "true" : "false";
  }
}

}  // namespace mimbelu
