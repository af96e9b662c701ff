// The start-up floor of the comparison (bench/compare.py): a program that
// does nothing but is linked to QtGui, as veltrin-data is, so that its time
// is what the dynamic loader takes to map and relocate QtGui and the
// libraries it pulls in.

#include <QImage>

int main()
{
    // One use of QtGui, so that the link keeps it.
    return QImage().isNull() ? 0 : 1;
}
