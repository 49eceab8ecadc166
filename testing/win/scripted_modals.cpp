/*
 * Every modal request the framework raises passes through Intercept, which logs it and compares it
 * only with the oldest remaining expectation. A match is either answered at once or, for a driven
 * dialog, its driver is kept until Shown reports the window; anything else is recorded as a
 * failure and cancelled. One mutex guards all lists, which helper threads read through Seen while
 * the test thread is blocked. The destructor restores the previous script and reports failures
 * that Finish never handed out.
 */
#include "testing/win/scripted_modals.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bw::testing {

ScriptedModals::ScriptedModals() : previous_(fw::CurrentModalScript()) { fw::SetModalScript(this); }

ScriptedModals::~ScriptedModals() {
  fw::SetModalScript(previous_);
  // Finish also drains failures_, so what a test already took is not reported twice.
  for (const std::string& failure : Finish()) ADD_FAILURE() << failure;
}

ScriptedModals& ScriptedModals::ExpectMessage(const std::string& text, INT_PTR answer, const std::string& caption,
                                              UINT style) {
  std::lock_guard lock(mutex_);
  expected_.push_back({true, text, caption, style, answer, nullptr});
  return *this;
}

ScriptedModals& ScriptedModals::ExpectDialog(const std::string& caption, Driver driver) {
  std::lock_guard lock(mutex_);
  expected_.push_back({false, caption, {}, 0, std::nullopt, std::move(driver)});
  return *this;
}

ScriptedModals& ScriptedModals::ExpectDialogAnswer(const std::string& caption, INT_PTR answer) {
  std::lock_guard lock(mutex_);
  expected_.push_back({false, caption, {}, 0, answer, nullptr});
  return *this;
}

std::vector<std::string> ScriptedModals::Seen() const {
  std::lock_guard lock(mutex_);
  return seen_;
}

std::vector<std::string> ScriptedModals::Finish() {
  std::lock_guard lock(mutex_);
  for (const Expectation& expectation : expected_)
    failures_.push_back("expected dialog not shown: " + std::string(expectation.message ? "message box: " : "window: ") +
                        expectation.textOrCaption);
  expected_.clear();
  std::vector<std::string> failures;
  // Swapping leaves failures_ empty, so a later Finish or the destructor returns nothing that was
  // handed out already.
  failures.swap(failures_);
  return failures;
}

std::string ScriptedModals::Describe(const fw::ModalRequest& request) {
  std::string description = std::string(fw::ModalKindName(request.kind)) + ": ";
  if (request.kind == fw::ModalKind::MessageBox) return description + request.text + " [" + request.caption + "]";
  // With no caption and a template id of 101, the description ends in #101.
  if (request.caption.empty() && request.templateId != 0) return description + "#" + std::to_string(request.templateId);
  return description + request.caption;
}

bool ScriptedModals::Matches(const Expectation& expectation, const fw::ModalRequest& request) const {
  if (expectation.message != (request.kind == fw::ModalKind::MessageBox)) return false;
  if (expectation.message) {
    return expectation.textOrCaption == request.text &&
           (expectation.caption.empty() || expectation.caption == request.caption) &&
           (expectation.style == 0 || expectation.style == request.style);
  }
  return expectation.textOrCaption == request.caption;
}

std::optional<INT_PTR> ScriptedModals::Intercept(const fw::ModalRequest& request) {
  std::lock_guard lock(mutex_);
  seen_.push_back(Describe(request));
  // A scripted window arriving out of order fails here and leaves the queue as it was.
  if (expected_.empty() || !Matches(expected_.front(), request)) {
    failures_.push_back("dialog shown unexpectedly: " + Describe(request));
    return IDCANCEL;
  }
  Expectation expectation = std::move(expected_.front());
  expected_.erase(expected_.begin());
  if (expectation.answer) return expectation.answer;
  // The request's address is the key Shown searches for, so the request must stay at that address
  // until its window is shown.
  drivers_.emplace_back(&request, std::move(expectation.driver));
  return std::nullopt;
}

void ScriptedModals::Shown(const fw::ModalRequest& request, HWND window) {
  Driver driver;
  {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(drivers_.begin(), drivers_.end(), [&](const auto& entry) { return entry.first == &request; });
    if (it == drivers_.end()) return;
    // The driver runs after the lock is released, so it may call Seen or Finish without
    // deadlocking on the non-recursive mutex.
    driver = std::move(it->second);
    drivers_.erase(it);
  }
  if (driver) driver(window);
}

}  // namespace bw::testing
