// A drag source for the end-to-end tests: a small window that, when the
// mouse is pressed on it, starts a drag of the file named on its command
// line (as a file manager does: the file's URL, and with --with-text its
// path as text too). It prints how each drag ended, "dropped" or "refused",
// one line each, so that a test can tell whether the target took the drop.
// Usage: veltrin-e2e-dragsource [--with-text] FILE...

#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <cstdio>

namespace {

class Source : public QLabel {
public:
    Source(QStringList paths, bool withText)
        : QLabel(QStringLiteral("drag me")), m_paths(std::move(paths)), m_withText(withText)
    {
        setWindowTitle(QStringLiteral("Veltrin drag source"));
        setAlignment(Qt::AlignCenter);
        setFixedSize(160, 100);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        QList<QUrl> urls;
        for (const QString& path : m_paths)
            urls << QUrl::fromLocalFile(path);
        mime->setUrls(urls);
        if (m_withText)
            mime->setText(m_paths.join(u'\n'));
        drag->setMimeData(mime);
        const Qt::DropAction action = drag->exec(Qt::CopyAction);
        std::printf("%s\n", action == Qt::IgnoreAction ? "refused" : "dropped");
        std::fflush(stdout);
    }

private:
    QStringList m_paths;
    bool m_withText;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool withText = args.removeAll(QStringLiteral("--with-text")) > 0;
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: veltrin-e2e-dragsource [--with-text] FILE...\n");
        return 2;
    }
    QStringList paths;
    for (const QString& arg : args)
        paths << QFileInfo(arg).absoluteFilePath();
    Source source(paths, withText);
    source.move(0, 0);
    source.show();
    return app.exec();
}
