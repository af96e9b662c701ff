#pragma once
// The one rule by which a pixel with alpha becomes an opaque colour: it is
// laid over white. Each channel is c * a / 255 + (255 - a) for a colour c
// at alpha a (0 transparent, 255 opaque), rounded down, so that a pixel
// comes out exact white only when it is exact white or wholly transparent:
// (254, 254, 254) at alpha 64 is 254.75 over white, which stays 254, ink by
// the bit rule. A premultiplied colour p (p = c * a / 255, as stored) is
// p + (255 - a), white exactly when p equals a.

#include <QRgb>

class OverWhite {
public:
    // One channel c of a colour at alpha a, not premultiplied.
    static constexpr unsigned Channel(unsigned c, unsigned a)
    {
        return a >= 255u ? c : (c * a + 255u * (255u - a)) / 255u;
    }
    // One premultiplied channel p at alpha a; a channel past its alpha (not
    // a valid premultiplied value) gives white at most.
    static constexpr unsigned Premultiplied(unsigned p, unsigned a)
    {
        const unsigned v = p + (255u - (a > 255u ? 255u : a));
        return v > 255u ? 255u : v;
    }
    // An opaque colour of a pixel that is not premultiplied.
    static constexpr QRgb Pixel(QRgb p)
    {
        const unsigned a = unsigned(qAlpha(p));
        return qRgb(int(Channel(unsigned(qRed(p)), a)), int(Channel(unsigned(qGreen(p)), a)),
                    int(Channel(unsigned(qBlue(p)), a)));
    }
};
