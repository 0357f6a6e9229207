// The program's strings are Windows-1252 bytes; Qt's are Unicode.

#include "win/charset.h"
#include "win/qt/backend.h"

namespace win::qt {

QString ToQString(std::string_view bytes) {
    const std::string utf8 = charset::ToUtf8(bytes);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string FromQString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return charset::FromUtf8(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

}  // namespace win::qt
