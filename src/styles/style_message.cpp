#include "styles/style_message.h"

namespace venmora {

StyleMessage MakeMessage(int id) {
  StyleMessage m;
  m.id = id;
  return m;
}

StyleMessage MakeMessage(int id, std::string arg, int id2) {
  StyleMessage m;
  m.id = id;
  m.id2 = id2;
  m.arg = std::move(arg);
  return m;
}

StyleMessage MakeTextMessage(std::string text) {
  StyleMessage m;
  m.text = std::move(text);
  return m;
}

std::string MessageText(const StyleMessage& message,
                        const std::function<std::string(int)>& lookup) {
  if (message.id == 0) return message.text;
  std::string text = lookup(message.id);
  if (message.id2 != 0) return text + message.arg + lookup(message.id2);
  if (text.find("%s") != std::string::npos) {
    // Only the first "%s" is a place for the argument; a path holding "%s"
    // must not be expanded again.
    const auto at = text.find("%s");
    return text.substr(0, at) + message.arg + text.substr(at + 2);
  }
  return text + message.arg;
}

}  // namespace venmora
