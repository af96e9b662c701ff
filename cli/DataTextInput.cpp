#include "cli/DataTextInput.h"

#include "cli/PictureInput.h"

#include "chardata/DataTextDecoder.h"
#include "files/BoundedFileReader.h"

#include <QIODevice>

bool DataTextInput::Read(const QString& path, QIODevice* in, QString& text, QString& reason)
{
    BoundedFileReader reader(kMaxBytes, {QString(), QStringLiteral(" of text"), true});
    QByteArray bytes;
    if (PictureInput::IsStandardInput(path)) {
        if (!in) {
            reason = QStringLiteral("cannot read");
            return false;
        }
        if (!reader.Read(in, bytes)) {
            reason = reader.Reason();
            return false;
        }
    } else if (!reader.Read(path, bytes)) {
        reason = reader.Reason();
        return false;
    }
    return DataTextDecoder::Decode(bytes, text, reason);
}
