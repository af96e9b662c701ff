#pragma once
// What every veltrin-data command shares: the parsed command line, the three
// streams, and the ways a command ends (success, bad input, bad usage) with
// its one line on the error stream; writing the data text or a picture;
// reading a data text into blocks.

#include "chardata/Block.h"
#include "chardata/DataForm.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QImage;
class TemplateForm;
class QIODevice;

class CommandLine {
public:
    static constexpr int kSuccess = 0;
    static constexpr int kBadInput = 1;
    static constexpr int kBadUsage = 2;

    // The option names.
    static const QString kOutput, kLf, kCell, kLeft, kRight, kSheet, kColumns, kChars, kAlign, kSize, kBaseline, kText,
        kScale, kHelp, kVersion, kOffset, kFit, kWidth, kThreshold, kHinting, kBold, kFace, kInto, kFirstBlock, kFormat,
        kName, kPicture;
    // Every option a command may or may not take.
    static QStringList CommandOptions();

    static QString ProgramName() { return QStringLiteral("veltrin-data"); }

    CommandLine(QIODevice* in, QIODevice* out, QIODevice* err);
    ~CommandLine();

    QCommandLineParser& Parser() { return m_parser; }
    bool IsSet(const QString& name) const { return m_parser.isSet(name); }
    QString Value(const QString& name) const { return m_parser.value(name); }
    QIODevice* In() const { return m_in; }
    QIODevice* Out() const { return m_out; }

    // "--lf" chooses LF, otherwise CR LF.
    QString LineEnd() const;
    // The option's value as a whole number from low to high; false when it is not.
    bool IntOption(const QString& name, int low, int high, int& value) const;
    // When the option is set, its value as a whole number from low to high
    // into value; false, with status set to BadValue's usage error, when it
    // is not one. needs says what it takes ("a number from 1 to 64").
    bool ReadNumber(const QString& name, int low, int high, const QString& needs, int& value, int& status);
    // The usage error for an option's value: "--NAME needs NEEDS, not 'VALUE'".
    int BadValue(const QString& name, const QString& needs);
    // False, with status set to a usage error, when an option outside allowed is set.
    bool CheckOnlyOptions(const QString& mode, const QStringList& allowed, int& status);
    // False, with status set to a usage error, when no picture type is
    // written with the path's extension.
    bool CheckPictureOutput(const QString& path, int& status);

    // The output form from --format (default: the long form; a name that
    // is no built-in form's and names a file: a template), its name from
    // --name or -o's file name, and its line end from --lf; false, with
    // status set to a usage error when they do not go together, or to bad
    // input for a template that cannot be read or has an error (at
    // FILE:LINE:COLUMN).
    bool ReadDataForm(int& status);
    // The form ReadDataForm chose, and how it writes.
    const DataForm& Form() const { return *m_form; }
    const DataForm::Options& FormOptions() const { return m_formOptions; }

    // The text to -o FILE (atomically) or standard output.
    int WriteText(const QByteArray& text);
    // The blocks in the chosen form to -o FILE (atomically) or standard
    // output, written in pieces of about a megabyte: a large font's text is
    // never held whole.
    int WriteBlocks(const std::vector<Block>& blocks);
    // One picture, written atomically, its type by the path's extension.
    int WritePicture(const QString& path, const QImage& picture);
    // The blocks of the data text at path ("-": standard input); on
    // failure, status is the bad-input status and its line is written.
    bool ReadBlocks(const QString& path, std::vector<Block>& blocks, int& status);

    int Usage(const QString& message);
    int BadInput(const QString& name, const QString& message);
    void PrintError(const QString& text) { Print(m_err, text); }
    void PrintOutput(const QString& text) { Print(m_out, text); }

private:
    static void Print(QIODevice* device, const QString& text);

    QIODevice* m_in;
    QIODevice* m_out;
    QIODevice* m_err;
    QCommandLineParser m_parser;
    const DataForm* m_form;
    std::unique_ptr<TemplateForm> m_template;
    DataForm::Options m_formOptions;
};
