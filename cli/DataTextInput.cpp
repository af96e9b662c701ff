/*
 * Fetches a data text's bytes through one size-limited reader, from a named file or, for "-", from
 * the device passed in. Read then decodes them, and the first step that fails supplies the reason.
 */
#include "cli/DataTextInput.h"

#include "cli/PictureInput.h"

#include "chardata/DataTextDecoder.h"
#include "files/BoundedFileReader.h"

#include <QIODevice>

bool DataTextInput::Read(const QString& path, QIODevice* in, QString& text, QString& reason)
{
    QByteArray bytes;
    return ReadBytes(path, in, bytes, reason) && DataTextDecoder::Decode(bytes, text, reason);
}

bool DataTextInput::ReadBytes(const QString& path, QIODevice* in, QByteArray& bytes, QString& reason)
{
    BoundedFileReader reader(kMaxBytes, {QString(), QStringLiteral(" of text"), true});
    if (PictureInput::IsStandardInput(path)) {
        // A null device matters only for "-"; with a named file it is not looked at.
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
    return true;
}
