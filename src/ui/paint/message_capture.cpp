#include "ui/paint/message_capture.h"

namespace ui::paint {
namespace {

// Qt hands a message to a plain function that carries nothing of the
// caller's, as the system hands a signal to its handler; the capture that
// takes it is reached through this pointer, which is set only while a
// capture lives (the innermost when they nest).
MessageCapture* active = nullptr;

}  // namespace

MessageCapture::MessageCapture(void (*fatal)())
    : fatal_(fatal), previous_(qInstallMessageHandler(Take)), outer_(active) {
  active = this;
}

MessageCapture::~MessageCapture() { End(); }

void MessageCapture::End() {
  if (ended_) return;
  ended_ = true;
  qInstallMessageHandler(previous_);
  active = outer_;
}

QString MessageCapture::Texts() const {
  QString texts;
  for (const Message& m : messages_) texts += (texts.isEmpty() ? "" : " ") + m.text;
  return texts;
}

void MessageCapture::PassOn() {
  for (const Message& m : messages_) {
    QMessageLogContext context(nullptr, 0, nullptr, m.category.c_str());
    qt_message_output(m.type, context, m.text);
  }
  messages_.clear();
}

void MessageCapture::Take(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (!active) return;
  if (type == QtFatalMsg && active->fatal_) active->fatal_();
  active->messages_.push_back({type, context.category ? context.category : "", text});
}

}  // namespace ui::paint
