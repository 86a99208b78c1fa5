#pragma once
// The toolkit's messages held back while a capture lives: what Qt says
// while it opens the display or makes an OpenGL context tells why it could
// not, and is shown in a line of the program's own.
#include <QString>
#include <QtGlobal>
#include <string>
#include <vector>

namespace ui::paint {

class MessageCapture {
public:
  // Fatal, when given, takes a fatal message in place of the toolkit (it
  // must not return).
  explicit MessageCapture(void (*fatal)() = nullptr);
  ~MessageCapture();
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;

  // Ends the capture: messages go where they went before it. What was held
  // is kept.
  void End();
  // The texts held, separated by blanks.
  QString Texts() const;
  // Hands what was held to the toolkit's output and forgets it.
  void PassOn();

private:
  struct Message {
    QtMsgType type;
    std::string category;
    QString text;
  };
  static void Take(QtMsgType type, const QMessageLogContext& context, const QString& text);

  void (*fatal_)();
  QtMessageHandler previous_;
  MessageCapture* outer_;
  bool ended_ = false;
  std::vector<Message> messages_;
};

}  // namespace ui::paint
