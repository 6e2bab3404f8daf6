#pragma once
// Animator: drives an object's bones from an animation controller. This part is the parameter
// store the game talks to; the state machine reads the parameters.
//   an->SetFloat("Salud", salud);  an->SetBool("Tumbado", true);  an->SetTrigger("Comer");
// Unknown parameter names are ignored with one warning per name, as the content may not define
// every parameter the game sets.
#include <map>
#include <set>
#include <string>

#include "engine/core/Component.h"

namespace mimbelu {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  AnimatorParameterType type = AnimatorParameterType::Float;
  float f = 0;
  int i = 0;
  bool b = false;  // bools and triggers
};

class Animator : public Component {
  MIMBELU_COMPONENT(Animator, Component)

  void SetFloat(const std::string& name, float v);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int v);
  int GetInteger(const std::string& name) const;
  void SetBool(const std::string& name, bool v);
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;

  bool HasParameter(const std::string& name) const { return params_.count(name) > 0; }
  // Declares a parameter (the controller does this when it is assigned).
  void DeclareParameter(const std::string& name, const AnimatorParameter& initial);
  const std::map<std::string, AnimatorParameter>& parameters() const { return params_; }
  // Text of a parameter's value for the scenario runner ("absent" when undeclared).
  std::string ParameterText(const std::string& name) const;

  // Accept any parameter name without a declaration (used before a controller is assigned,
  // and by tests). Off once a controller declares its parameters.
  bool acceptUndeclared = true;

protected:
  AnimatorParameter* Find(const std::string& name, AnimatorParameterType type);

private:
  std::map<std::string, AnimatorParameter> params_;
  mutable std::set<std::string> warned_;
};

}  // namespace mimbelu
