/*
 * Packs codes of varying width into bytes by stacking each above the bits still waiting, at most
 * seven, then draining whole bytes.
 */
#include "tests/support/GifCodePacker.h"

void GifCodePacker::Put(int code, int width)
{
    m_acc |= quint32(code) << m_bits;
    m_bits += width;
    while (m_bits >= 8) {
        m_bytes += char(m_acc & 0xFF);
        m_acc >>= 8;
        m_bits -= 8;
    }
}

QByteArray GifCodePacker::Finish()
{
    if (m_bits > 0)
        m_bytes += char(m_acc & 0xFF);
    m_acc = 0;
    m_bits = 0;
    return m_bytes;
}
