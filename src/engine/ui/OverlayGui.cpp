/*
 * Wraps ImGui windows and widgets into borderless screen areas with boxes, sliders and buttons. An
 * area must be opened before its widgets and closed after them. Each widget is submitted to ImGui,
 * then its rectangle is read back through LastItem and handed to ImGuiOverlay under the widget's
 * name.
 */
#include "engine/ui/OverlayGui.h"

#include <algorithm>

#include <imgui.h>

#include "engine/ui/ImGuiOverlay.h"

namespace mimbelu {
namespace {

// Reads the rectangle of the item ImGui handled last, so it must run before another item is
// submitted.
OverlayItem LastItem(std::string_view text) {
  OverlayItem item;
  const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  item.min = {a.x, a.y};
  item.max = {b.x, b.y};
  item.text = std::string(text);
  return item;
}

}  // namespace

void OverlayBeginArea(const char* name, glm::vec2 topLeft, glm::vec2 size) {
  ImGui::SetNextWindowPos(ImVec2(topLeft.x, topLeft.y));
  ImGui::SetNextWindowSize(ImVec2(size.x, size.y));
  constexpr ImGuiWindowFlags kArea = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
  // The style applies to this window only: Begin takes the padding and border, and the pop right
  // after it keeps them from later windows.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::Begin(name, nullptr, kArea);
  ImGui::PopStyleVar(2);
}

// ImGui wants one End for each Begin, even when the window is collapsed or clipped.
void OverlayEndArea() { ImGui::End(); }

void OverlayBox(const std::string& name, std::string_view text) {
  const ImGuiStyle& style = ImGui::GetStyle();
  const ImVec2 at = ImGui::GetCursorScreenPos();
  const float width = ImGui::GetContentRegionAvail().x;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  const ImVec2 t = ImGui::CalcTextSize(begin, end);
  const float height = t.y + 2 * style.FramePadding.y;
  // Reserves the box in the layout and becomes the item LastItem reads; the drawing below goes
  // straight to the draw list and adds no item.
  ImGui::Dummy(ImVec2(width, height));
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 to(at.x + width, at.y + height);
  draw->AddRectFilled(at, to, ImGui::GetColorU32(ImVec4(0.08f, 0.09f, 0.12f, 0.78f)), style.FrameRounding);
  draw->AddRect(at, to, ImGui::GetColorU32(ImGuiCol_Border), style.FrameRounding);
  // Clipped to the box: a long number runs under its edge rather than over the next area.
  draw->PushClipRect(at, to, true);
  // Text 60 wide in a box of 200 starts at 70. Text wider than the box would start at a negative
  // offset, so the padding takes over and its beginning stays visible.
  draw->AddText(ImVec2(at.x + std::max(style.FramePadding.x, (width - t.x) / 2), at.y + style.FramePadding.y),
                ImGui::GetColorU32(ImGuiCol_Text), begin, end);
  draw->PopClipRect();
  ImGuiOverlay::NoteItem(name, LastItem(text));
}

std::optional<float> OverlayHorizontalSlider(const std::string& name, float value, float left, float right) {
  ImGui::SetNextItemWidth(-1);
  // ImGui edits this copy; the caller learns of a change only through the result.
  float v = value;
  // No format: the slider shows no number and leaves the value unrounded.
  const bool moved = ImGui::SliderFloat(("##" + name).c_str(), &v, left, right, "", ImGuiSliderFlags_NoRoundToFormat);
  OverlayItem item = LastItem("");
  item.slider = true;
  item.low = left;
  item.high = right;
  // The grab's centre runs between these, as ImGui's slider places it.
  const ImGuiStyle& style = ImGui::GetStyle();
  const float grab = std::min(style.GrabMinSize, item.max.x - item.min.x);
  constexpr float kGrabPadding = 2.0f;
  // For a slider from 0 to 200 with a grab of 12, the centre runs from 8 to 192.
  item.trackLow = item.min.x + kGrabPadding + grab / 2;
  item.trackHigh = item.max.x - kGrabPadding - grab / 2;
  ImGuiOverlay::NoteItem(name + " slider", std::move(item));
  if (!moved) return std::nullopt;
  return v;
}

bool OverlayRepeatButton(const std::string& label) {
  // The button's own result is ignored, as by default it reports a click once, on release.
  ImGui::Button(label.c_str(), ImVec2(-1, 0));
  ImGuiOverlay::NoteItem(label, LastItem(label));
  // Held: the press began on it and the pointer is still over it.
  return ImGui::IsItemActive() && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
}

}  // namespace mimbelu
