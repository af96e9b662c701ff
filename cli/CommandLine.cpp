/*
 * Holds what the command line's commands share: it checks option values, picks the form data is
 * written in, reads blocks of data, and writes texts, blocks and pictures. A check returns false
 * after it has printed its message and put the exit code in status, so a caller has only to pass
 * status on. ReadDataForm has to run before WriteBlocks, since it sets the m_form and
 * m_formOptions that WriteBlocks writes with. Messages are built in Usage and BadInput, which
 * escape the text they are given and return the exit code.
 */
#include "cli/CommandLine.h"

#include "chardata/DataForms.h"
#include "chardata/DataName.h"
#include "chardata/DataReader.h"
#include "chardata/TemplateForm.h"
#include "cli/DataTextInput.h"
#include "cli/PictureInput.h"
#include "cli/PictureOutput.h"
#include "cli/TextOutput.h"
#include "files/FileName.h"
#include "glyph/PictureSave.h"

#include <QFileInfo>
#include <QIODevice>
#include <QImage>

// Option names stand here without dashes, as the parser looks them up; messages put the "--" in
// front themselves.
const QString CommandLine::kOutput = QStringLiteral("output");
const QString CommandLine::kLf = QStringLiteral("lf");
const QString CommandLine::kCell = QStringLiteral("cell");
const QString CommandLine::kLeft = QStringLiteral("left");
const QString CommandLine::kRight = QStringLiteral("right");
const QString CommandLine::kSheet = QStringLiteral("sheet");
const QString CommandLine::kColumns = QStringLiteral("columns");
const QString CommandLine::kChars = QStringLiteral("chars");
const QString CommandLine::kAlign = QStringLiteral("align");
const QString CommandLine::kSize = QStringLiteral("size");
const QString CommandLine::kBaseline = QStringLiteral("baseline");
const QString CommandLine::kText = QStringLiteral("text");
const QString CommandLine::kScale = QStringLiteral("scale");
const QString CommandLine::kHelp = QStringLiteral("help");
const QString CommandLine::kVersion = QStringLiteral("version");
const QString CommandLine::kOffset = QStringLiteral("offset");
const QString CommandLine::kFit = QStringLiteral("fit");
const QString CommandLine::kWidth = QStringLiteral("width");
const QString CommandLine::kThreshold = QStringLiteral("threshold");
const QString CommandLine::kHinting = QStringLiteral("hinting");
const QString CommandLine::kBold = QStringLiteral("bold");
const QString CommandLine::kFace = QStringLiteral("face");
const QString CommandLine::kInto = QStringLiteral("into");
const QString CommandLine::kFirstBlock = QStringLiteral("first-block");
const QString CommandLine::kFormat = QStringLiteral("format");
const QString CommandLine::kName = QStringLiteral("name");
const QString CommandLine::kPicture = QStringLiteral("picture");

// CheckOnlyOptions walks this list, so an option left out of it is never refused for a command.
// kHelp, kVersion and kPicture are not in it.
QStringList CommandLine::CommandOptions()
{
    return {kOutput,    kLf,      kCell,     kLeft, kRight, kSheet,      kColumns, kChars,
            kAlign,     kSize,    kBaseline, kText, kScale, kOffset,     kFit,     kWidth,
            kThreshold, kHinting, kBold,     kFace, kInto,  kFirstBlock, kFormat,  kName};
}

// m_form starts at the default form and so is usable even when ReadDataForm has not run.
CommandLine::CommandLine(QIODevice* in, QIODevice* out, QIODevice* err)
    : m_in(in), m_out(out), m_err(err), m_form(&DataForms::Default())
{
}

// Defined here, where TemplateForm.h is included, because deleting m_template needs the complete
// type.
CommandLine::~CommandLine() = default;

// A null device drops the text.
void CommandLine::Print(QIODevice* device, const QString& text)
{
    if (device)
        device->write(text.toUtf8());
}

int CommandLine::Usage(const QString& message)
{
    // The message may echo a name or a value as given: shown escaped, so
    // that it stays one line and cannot drive the terminal.
    Print(m_err, QStringLiteral("%1: %2 (see %1 --help)\n").arg(ProgramName(), FileName::Shown(message)));
    return kBadUsage;
}

// Serves failed writes as well as bad input, so both end with kBadInput.
int CommandLine::BadInput(const QString& name, const QString& message)
{
    Print(m_err, QStringLiteral("%1: %2: %3\n").arg(ProgramName(), FileName::Shown(name), FileName::Shown(message)));
    return kBadInput;
}

// CR LF unless --lf is given.
QString CommandLine::LineEnd() const
{
    return m_parser.isSet(kLf) ? QStringLiteral("\n") : QStringLiteral("\r\n");
}

// Both bounds are allowed values. value is overwritten even on failure (toInt gives 0 for text
// that is no number), so use it only when the result is true.
bool CommandLine::IntOption(const QString& name, int low, int high, int& value) const
{
    bool ok = false;
    value = m_parser.value(name).toInt(&ok);
    return ok && value >= low && value <= high;
}

// Without the option it returns true and leaves value alone, so the caller's default stands. With
// bounds 1 and 8, "8" is stored, while "9" or "x" sets status and returns false.
bool CommandLine::ReadNumber(const QString& name, int low, int high, const QString& needs, int& value, int& status)
{
    if (!IsSet(name))
        return true;
    // Read into a local first, so that a refused number does not reach the caller's value.
    int read = 0;
    if (!IntOption(name, low, high, read)) {
        status = BadValue(name, needs);
        return false;
    }
    value = read;
    return true;
}

int CommandLine::BadValue(const QString& name, const QString& needs)
{
    return Usage(QStringLiteral("--%1 needs %2, not '%3'").arg(name, needs, Value(name)));
}

// Stops at the first option that does not apply, in the order of CommandOptions and not as typed:
// with --cell and --lf both refused, the message names --lf.
bool CommandLine::CheckOnlyOptions(const QString& mode, const QStringList& allowed, int& status)
{
    for (const QString& name : CommandOptions()) {
        if (m_parser.isSet(name) && !allowed.contains(name)) {
            status = Usage(QStringLiteral("option --%1 does not apply to '%2'").arg(name, mode));
            return false;
        }
    }
    return true;
}

bool CommandLine::CheckPictureOutput(const QString& path, int& status)
{
    if (PictureSave::EncoderFor(path))
        return true;
    status = Usage(QStringLiteral("%1: no picture type for this extension (known: %2)")
                       .arg(path, PictureSave::KnownSaveExtensions()));
    return false;
}

// Settles form, line end and name together; m_formOptions is filled only once every check has
// passed. The block count is not known yet, and WriteBlocks adds it to its own copy.
bool CommandLine::ReadDataForm(int& status)
{
    m_form = &DataForms::Default();
    if (IsSet(kFormat)) {
        const QString format = Value(kFormat);
        m_form = DataForms::Find(format);
        // A built-in form's name wins over a file of the same name, as the file is tried only when
        // Find gives nothing.
        if (!m_form && FileName::IsFile(format)) {
            QString text, reason;
            if (!DataTextInput::Read(format, nullptr, text, reason)) {
                status = BadInput(format, reason);
                return false;
            }
            m_template = std::make_unique<TemplateForm>();
            if (!m_template->Parse(text)) {
                const TemplateForm::Position at = m_template->ErrorPosition();
                // A template error is shown as file, line and column, such as "form.txt:3:7".
                status = BadInput(QStringLiteral("%1:%2:%3").arg(format).arg(at.line).arg(at.column),
                                  m_template->ErrorMessage());
                return false;
            }
            // m_form only borrows the template; m_template owns it and must be kept as long as
            // m_form points to it.
            m_form = m_template.get();
        }
        if (!m_form) {
            // Find left m_form null, so it goes back to the default before the error is returned.
            m_form = &DataForms::Default();
            status = BadValue(kFormat, QStringLiteral("one of %1 or a template file")
                                           .arg(DataForms::Names().join(QLatin1String(", "))));
            return false;
        }
    }
    // A template is named in messages by its file as the user gave it, a built-in form by its
    // listed name.
    const QString formName = m_template ? Value(kFormat) : DataForms::NameOf(*m_form);
    if (IsSet(kLf) && !m_form->IsText()) {
        status = Usage(QStringLiteral("--lf goes with the text forms, not with --format %1").arg(formName));
        return false;
    }
    if (IsSet(kName) && !m_form->TakesName()) {
        status = Usage(QStringLiteral("--format %1 takes no --name").arg(formName));
        return false;
    }
    if (IsSet(kName) && !DataName::IsValid(Value(kName))) {
        status = BadValue(kName, QStringLiteral("an identifier (letters, digits and '_', not a digit first)"));
        return false;
    }
    m_formOptions.lineEnd = LineEnd();
    // --name comes first, then a name made from the output file's, then the fallback. Only --name
    // is checked above, being the one taken as typed.
    m_formOptions.name = IsSet(kName)     ? Value(kName)
                         : IsSet(kOutput) ? DataName::FromFileName(Value(kOutput))
                                          : DataName::Fallback();
    return true;
}

int CommandLine::WriteText(const QByteArray& text)
{
    TextOutput output;
    QString reason;
    const QString path = m_parser.value(kOutput);
    if (!output.Open(path, m_out, reason))
        return BadInput(path, QStringLiteral("cannot write: %1").arg(reason));
    // The result of Write is not looked at here; a failure is reported through Commit.
    output.Write(text);
    if (!output.Commit(reason))
        return BadInput(output.Name(), QStringLiteral("cannot write: %1").arg(reason));
    return kSuccess;
}

// Writes in pieces of about 1 MiB, so the whole text never has to be in memory. With no blocks,
// the form's start and end are still written.
int CommandLine::WriteBlocks(const std::vector<Block>& blocks)
{
    TextOutput output;
    const QString path = Value(kOutput);
    QString reason;
    if (!output.Open(path, m_out, reason))
        return BadInput(path, QStringLiteral("cannot write: %1").arg(reason));
    DataForm::Options options = m_formOptions;
    // Set before AppendStart, because a form may write the count in its header.
    options.blockCount = int(blocks.size());
    constexpr qsizetype kPiece = 1 << 20;
    QByteArray text;
    // The 4096 bytes of room let the block that crosses the limit fit without the buffer growing,
    // as long as its text is no longer than that.
    text.reserve(kPiece + 4096);
    m_form->AppendStart(text, options);
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        m_form->AppendBlock(text, options, int(k), blocks[k]);
        // Tested after a whole block: 1,048,500 bytes plus a block of 100 make 1,048,600, past
        // 1,048,576, so the piece goes out.
        if (text.size() >= kPiece) {
            if (!output.Write(text))
                break;
            // resize(0) keeps the reserved memory for the next piece, where clear() would give it
            // up.
            text.resize(0);
        }
    }
    m_form->AppendEnd(text, options);
    // Sends the rest, below one piece, together with the form's end. After a failed write the loop
    // has ended early and control still comes through here to Commit, which supplies the reason.
    output.Write(text);
    if (!output.Commit(reason))
        return BadInput(output.Name(), QStringLiteral("cannot write: %1").arg(reason));
    return kSuccess;
}

int CommandLine::WritePicture(const QString& path, const QImage& picture)
{
    PictureOutput output;
    output.Add(path, picture);
    QString failed, reason;
    // WriteAll names the picture that failed, and the message uses that name.
    if (!output.WriteAll(failed, reason))
        return BadInput(failed, QStringLiteral("cannot write: %1").arg(reason));
    return kSuccess;
}

// On success status is left as it was. Messages use the display name, while the bytes are read by
// path.
bool CommandLine::ReadBlocks(const QString& path, std::vector<Block>& blocks, int& status)
{
    const QString name = PictureInput::DisplayName(path);
    QByteArray bytes;
    QString reason;
    if (!DataTextInput::ReadBytes(path, m_in, bytes, reason)) {
        status = BadInput(name, reason);
        return false;
    }
    // Any form veltrin writes, told apart by content.
    DataReader reader;
    // bytes is handed over to the reader and must not be used after this call.
    if (!reader.Read(std::move(bytes), blocks)) {
        const DataReader::Position at = reader.ErrorPosition();
        // A line of 0 means the error has no place in a text, so the message leaves out line and
        // column.
        status = at.line > 0
                     ? BadInput(QStringLiteral("%1:%2:%3").arg(name).arg(at.line).arg(at.column), reader.ErrorMessage())
                     : BadInput(name, reader.ErrorMessage());
        return false;
    }
    return true;
}
