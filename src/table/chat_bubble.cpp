/*
 * Shows a timed chat text by fading a label in and out. Show sets the text, turns on a background,
 * starts the fade and a timer coroutine, and the timer ends in Hide. The showing flag flips when a
 * fade starts, not when it ends.
 */
#include "table/chat_bubble.h"

#include "engine/log.h"
#include "foundation/arabic_helper.h"
#include "ui/tweener.h"
#include "ui/widget.h"

void ChatBubble::Awake() {
  if (!lbl) lbl = GetComponent<ui::Label>();
  if (ui::Label* label = lbl.get()) {
    label->SetAlpha(0);
    FadeTo(0);
  }
}

void ChatBubble::FadeTo(float alpha) {
  if (ui::Label* label = lbl.get()) ui::TweenAlpha::Begin(label->gameObject(), fadeSpeed, alpha);
}

void ChatBubble::Show(const std::string& str, bool ignoreTranslation, float duration,
                      int32_t chatBubbleBGIndex) {
  if (ui::Label* label = lbl.get()) {
    if (ignoreTranslation) {
      ArabicHelper::DisableLocalizatioTerm(label);
      label->SetText(str);
    } else {
      ArabicHelper::AssignKeyToLabel(label, str, -1);
    }
  }
  ShowPlayerChatBubbleBg(chatBubbleBGIndex);
  FadeTo(1);
  _showing = true;
  // Without this stop, a 3 second text replaced after 2 seconds would take its successor down 1
  // second later.
  if (fadeTimer) StopCoroutine(fadeTimer);
  fadeTimer = StartCoroutine(FadeAfter(duration), "FadeAfter");
}

void ChatBubble::Hide() {
  _showing = false;
  FadeTo(0);
}

void ChatBubble::ShowPlayerChatBubbleBg(int32_t chatBubbleBGIndex) {
  if (chatBubbleBGIndex < 0 || size_t(chatBubbleBGIndex) >= chatBubbleBGs.size() ||
      !chatBubbleBGs[size_t(chatBubbleBGIndex)]) {
    engine::Debug::LogWarning("The chat bubble has no background " +
                              std::to_string(chatBubbleBGIndex));
    chatBubbleBGIndex = 0;
  }
  // The fallback index 0 is checked again because the list may be empty or its first entry unset.
  if (size_t(chatBubbleBGIndex) < chatBubbleBGs.size())
    if (auto* background = chatBubbleBGs[size_t(chatBubbleBGIndex)].get())
      background->SetActive(true);
}

engine::Routine ChatBubble::FadeAfter(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  Hide();
}
