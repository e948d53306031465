/*
 * Checks the contact address in each form a user can take it: a mailto link, the clipboard and a
 * QR code. For the first two, fakes placed in the process-wide service registry record what
 * Contact copies and opens. For the QR code, the item is painted into an image that zbar then
 * decodes, and the encoder's module grid is also inspected directly.
 */
#include "shared/about/contact.h"
#include "core/platform/clipboard.h"
#include "core/platform/url_opener.h"
#include "core/services/service_registry.h"
#include "shared/about/qr_code.h"
#include "shared/about/qr_code_item.h"

#include <gtest/gtest.h>
#include <zbar.h>

#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

namespace {

struct RecordingClipboard : Clipboard {
    void setText(const QString& t) override { text_ = t; }
    QString text() const override { return text_; }
    QString text_;
};

struct RecordingUrlOpener : UrlOpener {
    bool open(const QUrl& url) override {
        opened << url;
        // The failure is deliberate: the test below then also shows that sendMail() does not throw
        // when nothing opens.
        return false;  // as when no mail program is installed
    }
    QList<QUrl> opened;
};

TEST(ContactTest, MailtoLinkEncodesTheSubject) {
    // A space must become %20, not "+". In the last case "é" turns into its two UTF-8 bytes, C3
    // A9, while "&" and "?" are escaped because a bare "&" would start another field of the link.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"contact@pellmore.example", "Pellmore", "mailto:contact@pellmore.example?subject=Pellmore"},
        {"a@b.example", "Refill Accounting", "mailto:a@b.example?subject=Refill%20Accounting"},
        {"a@b.example", "Café & co?", "mailto:a@b.example?subject=Caf%C3%A9%20%26%20co%3F"},
    };
    for (const auto& [address, subject, expected] : cases) {
        EXPECT_EQ(Contact::mailtoLink(QString::fromUtf8(address), QString::fromUtf8(subject)),
                  QString::fromUtf8(expected));
    }
}

TEST(ContactTest, CopyPutsExactlyTheAddressAndSendOpensTheMailLink) {
    ServiceRegistry& registry = ServiceRegistry::instance();
    // The registry outlives each test, so it is emptied here and again at the end, keeping these
    // fakes away from other tests.
    registry.clear();
    auto clipboard = std::make_shared<RecordingClipboard>();
    auto opener = std::make_shared<RecordingUrlOpener>();
    registry.putPermanent<Clipboard>(clipboard);
    registry.putPermanent<UrlOpener>(opener);

    Contact contact;
    contact.copyAddress();
    EXPECT_EQ(clipboard->text(), Contact::address());
    // The comparison above would still hold if address() itself carried a space or the scheme;
    // these two checks rule that out.
    EXPECT_FALSE(clipboard->text().contains(u' '));
    EXPECT_FALSE(clipboard->text().startsWith(u"mailto:"));

    EXPECT_NO_THROW(contact.sendMail(QStringLiteral("Pellmore")));
    // Fatal on a mismatch, because first() needs a non-empty list.
    ASSERT_EQ(opener->opened.size(), 1);
    EXPECT_EQ(opener->opened.first().scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(opener->opened.first().path(), Contact::address());
    EXPECT_EQ(opener->opened.first().query(), QStringLiteral("subject=Pellmore"));
    registry.clear();
}

// What a scanner reads in the image: the texts of the QR codes found.
std::vector<std::string> scanQrCodes(const QImage& image) {
    // One byte per pixel, which is the layout that the "Y800" format below announces.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // zbar takes rows without padding.
    std::vector<unsigned char> pixels;
    pixels.reserve(static_cast<size_t>(grey.width() * grey.height()));
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        // QImage pads each row to a multiple of 4 bytes: a width of 121 has rows of 124, and only
        // the first 121 are copied.
        pixels.insert(pixels.end(), row, row + grey.width());
    }
    zbar::ImageScanner scanner;
    // ZBAR_NONE addresses every symbology at once, so this switches all of them off before QR
    // alone is switched on. In the reverse order nothing would be read.
    scanner.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    scanner.set_config(zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    // The image refers to `pixels` without copying them, so the vector must stay alive and
    // unchanged until the scan is over.
    zbar::Image scanned(static_cast<unsigned>(grey.width()), static_cast<unsigned>(grey.height()), "Y800",
                        pixels.data(), pixels.size());
    scanner.scan(scanned);
    std::vector<std::string> texts;
    for (auto symbol = scanned.symbol_begin(); symbol != scanned.symbol_end(); ++symbol) {
        texts.push_back(symbol->get_data());
    }
    return texts;
}

// The about page draws the code at 120 × 120: that image, as a phone would scan it, gives the address.
TEST(QrCodeTest, TheDrawnCodeScansAsTheContactAddress) {
    QrCodeItem item;
    item.setText(Contact::address());
    item.setSize(QSizeF(120, 120));
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(Qt::gray);  // anything the item leaves unpainted would break the quiet zone
    {
        // The inner scope destroys the painter, which ends the painting before the image is read.
        QPainter painter(&image);
        item.paint(&painter);
    }
    // Comparing whole lists also fails when no code is found, or more than one.
    EXPECT_EQ(scanQrCodes(image), std::vector<std::string>{Contact::kAddress});
}

TEST(QrCodeTest, EncodesTheAddressWithItsFinderPatterns) {
    const QrCode code = QrCode::encode(Contact::address());
    // Size 0 is how the encoder reports failure, and the module checks below need a real grid.
    ASSERT_GT(code.size, 0);
    EXPECT_EQ((code.size - 17) % 4, 0) << "a QR code is 17 + 4 × version modules wide";
    // The three finder patterns: a dark 7×7 ring around a light ring around a dark 3×3 centre.
    for (const auto& [ox, oy] : {std::pair{0, 0}, {code.size - 7, 0}, {0, code.size - 7}}) {
        // One pass checks the four edges together: top, bottom, left and right. With a size of 25
        // the patterns start at (0,0), (18,0) and (0,18).
        for (int i = 0; i < 7; ++i) {
            EXPECT_TRUE(code.isDark(ox + i, oy) && code.isDark(ox + i, oy + 6) && code.isDark(ox, oy + i) &&
                        code.isDark(ox + 6, oy + i));
        }
        EXPECT_FALSE(code.isDark(ox + 1, oy + 1));
        EXPECT_TRUE(code.isDark(ox + 3, oy + 3));
    }
    EXPECT_EQ(QrCode::encode(Contact::address()).dark, code.dark) << "the same text, the same code";
    // Guards against an encoder that ignores its input, which the check for repeatability alone
    // would let through.
    EXPECT_NE(QrCode::encode(QStringLiteral("other@pellmore.example")).dark, code.dark);
    // Lower-case letters need byte mode, where the largest code holds 2953 bytes.
    EXPECT_EQ(QrCode::encode(QString(5000, u'x')).size, 0) << "too long for any QR code";
}

}  // namespace
