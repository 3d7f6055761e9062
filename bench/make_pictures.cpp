// quorvane-make-pictures: the evaluation set of text recognition, deterministic for a seed.
// Writes pictures with addresses in eight fonts from Debian's font packages at 8 to 60 px, on
// plain, gradient and photo-like backgrounds, laid out as slides, business cards (some scanned),
// mail-client screenshots and turned pictures, and pictures with no address or only near misses;
// and manifest.tsv: file, size class, background, layout, the addresses it shows.
//
//   quorvane-make-pictures OUTPUT_FOLDER [COUNT] [SEED]

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTransform>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// main loads all eight fonts or exits with status 1. pick(8) indexes the resulting families, so
// the literal must match the number of entries.
const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
};
// Ten sizes, drawn with pick(10). sizeClassOf sorts them into three manifest buckets.
const int kSizes[] = {8, 10, 12, 15, 18, 22, 28, 36, 44, 60};
// The picks of 16, 12, 9, 15 and 8 used for these tables are literals, so each must change with
// its table's length.
const char* const kFirst[] = {"nils",  "ann",   "marta", "omar",  "li",  "kwame", "sofia",  "jonas",
                              "priya", "lukas", "eva",   "diego", "mei", "tariq", "ingrid", "paul"};
const char* const kLast[] = {"nguyen",    "weber",  "okafor", "silva",   "kowalski", "haddad",
                             "lindqvist", "moreau", "tanaka", "fischer", "oliveira", "brennan"};
const char* const kDomains[] = {"example.com",           "example.org",       "example.net",
                                "mail.example.com",      "sales.example.org", "riverside.example",
                                "north-harbour.example", "team.example.net",  "lab.test"};
const char* const kWords[] = {"Quarterly", "review",   "Contact",  "the",     "team",
                              "Schedule",  "Meeting",  "Budget",   "Roadmap", "Support",
                              "Office",    "Thursday", "proposal", "summary", "questions"};
// Strings drawn only into "near-miss" pictures. They never go into a picture's addresses, so their
// manifest address column stays empty.
const char* const kNearMisses[] = {
    "sales at example dot com", "user@localhost",      "@quorvane_team",    "support@",
    "www.example.com",          "name[at]example.org", "ann.weber@example", "info @ example"};

struct Picture {
    std::string sizeClass, background, layout;
    std::vector<std::string> addresses;
};

// Every random choice comes from this one mt19937 stream. Output for a seed therefore depends on
// the exact order of calls, and adding or moving any pick changes every picture after it.
class Generator {
  public:
    explicit Generator(std::uint32_t seed) : random_(seed) {}

    // Returns a value in [0, n) by modulo; n must be positive.
    int pick(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }
    // True for picks 0 to 14 when percent is 15, which is 15 chances in 100.
    bool chance(int percent) { return pick(100) < percent; }

    std::string address() {
        const std::string first = kFirst[pick(16)];
        const std::string last = kLast[pick(12)];
        const char* separators[] = {".", "_", "-", ""};
        // One local part in five is the first name alone. Otherwise the last name is joined by
        // '.', '_', '-' or nothing. For example, "ann", "." and "weber" give ann.weber.
        std::string local = pick(5) == 0 ? first : first + separators[pick(4)] + last;
        if (chance(15)) {
            // Adds a two-digit suffix from 10 to 99 to 15 percent of local parts, as in
            // ann.weber42.
            local += std::to_string(pick(90) + 10);
        }
        return local + "@" + kDomains[pick(9)];
    }
    std::string words(int n) {
        std::string text;
        for (int i = 0; i < n; ++i) {
            // Words are joined by single spaces; n of zero yields an empty string.
            text += (i ? " " : "") + std::string(kWords[pick(15)]);
        }
        return text;
    }

    std::mt19937 random_;
};

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

void fillBackground(QImage& image, const std::string& kind, Generator& g, bool dark) {
    QPainter p(&image);
    // A dark base lies from 20 to 59 and a light one from 215 to 254. Green and blue are lowered
    // by up to 14 and 19 for a slight tint, which keeps the channels within 1 to 254.
    const int base = dark ? 20 + g.pick(40) : 215 + g.pick(40);
    const QColor a(base, base - g.pick(15), base - g.pick(20));
    if (kind == "plain") {
        p.fillRect(image.rect(), a);
        return;
    }
    const int other = dark ? 60 + g.pick(60) : 150 + g.pick(60);
    // Runs diagonally from the top-left to the bottom-right corner. Plain backgrounds have already
    // returned.
    QLinearGradient gradient(0, 0, image.width(), image.height());
    gradient.setColorAt(0, a);
    gradient.setColorAt(
        1, QColor(other, other + g.pick(30) - 15 < 0 ? 0 : std::min(255, other + g.pick(30) - 15),
                  std::min(255, other + 20)));
    p.fillRect(image.rect(), gradient);
    if (kind == "photo") {
        // Soft blobs of colour and grain: something like a photograph behind the text.
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 60; ++i) {
            // Sixty translucent discs with alpha from 40 to 99. Their radius ranges from 20 up to
            // width/4 + 19, or 49 on narrow images.
            p.setBrush(QColor(g.pick(256), g.pick(256), g.pick(256), 40 + g.pick(60)));
            const int r = 20 + g.pick(std::max(30, image.width() / 4));
            p.drawEllipse(QPoint(g.pick(image.width()), g.pick(image.height())), r, r);
        }
        // The painter must be finished before the pixels are changed through scanLine directly.
        p.end();
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // One offset from -30 to 30 is applied to all three channels, so the grain shifts
                // brightness without changing hue. The result is clamped to 0 to 255.
                const int n = g.pick(61) - 30;
                const QColor c(line[x]);
                line[x] = qRgb(std::clamp(c.red() + n, 0, 255), std::clamp(c.green() + n, 0, 255),
                               std::clamp(c.blue() + n, 0, 255));
            }
        }
    }
}

void addGrain(QImage& image, Generator& g, int amount) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // With amount 18, each pixel's channels move together by -18 to 18.
            const int n = g.pick(2 * amount + 1) - amount;
            const QColor c(line[x]);
            line[x] = qRgb(std::clamp(c.red() + n, 0, 255), std::clamp(c.green() + n, 0, 255),
                           std::clamp(c.blue() + n, 0, 255));
        }
    }
}

// Lines of text drawn from the top left, in one font and size.
QImage textPicture(const std::vector<std::string>& lines, const QString& family, int px,
                   const std::string& background, Generator& g, int minWidth, int minHeight) {
    QFont font(family);
    font.setPixelSize(px);
    const QFontMetrics metrics(font);
    int width = 0;
    for (const auto& line : lines) {
        width = std::max(width, metrics.horizontalAdvance(q(line)));
    }
    // The margin is at least 12 and grows with the size, so 60 px text gets a 60-pixel margin.
    const int margin = std::max(12, px);
    // Adds a third of the pixel size between lines. The screenshot rules below repeat this formula
    // to find the gaps between rows.
    const int lineHeight = metrics.lineSpacing() + px / 3;
    // The picture is at least minWidth by minHeight, and larger when the widest line plus margins
    // or the lines' total height needs more room.
    QImage image(std::max(minWidth, width + 2 * margin),
                 std::max(minHeight, static_cast<int>(lines.size()) * lineHeight + 2 * margin),
                 QImage::Format_RGB32);
    // Photo backgrounds are never dark; the others are dark 15 times in 100.
    const bool dark = background != "photo" && g.chance(15);
    fillBackground(image, background, g, dark);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    // Dark backgrounds get near-white grey ink. Light ones get dark ink from 10 to 49, with blue
    // raised by up to 59.
    const int ink = dark ? 235 : 10 + g.pick(40);
    p.setPen(QColor(ink, ink, dark ? ink : ink + g.pick(60)));
    int y = margin + metrics.ascent();
    // Shifts the text by a random part of the spare width. For a 640-wide picture with 400-wide
    // text and a 12 margin, that gives 217 choices, so x runs from 12 to 228. With no spare width,
    // pick(1) gives 0.
    const int x = margin + g.pick(std::max(1, image.width() - width - 2 * margin + 1));
    for (const auto& line : lines) {
        p.drawText(x, y, q(line));
        y += lineHeight;
    }
    return image;
}

QImage turned(const QImage& image, double degrees) {
    QTransform t;
    t.rotate(degrees);
    QImage out = image.transformed(t, Qt::SmoothTransformation);
    // The corners the turn uncovers become white, as on a pasted picture.
    QImage framed(out.size(), QImage::Format_RGB32);
    framed.fill(Qt::white);
    QPainter(&framed).drawImage(0, 0, out);
    return framed;
}

std::string sizeClassOf(int px) {
    // Sizes 8, 10, 12 and screenshot sizes 11, 13, 14 fall in 8-12px; 15 to 28 fall in 15-28px; 36
    // and above fall in 36-60px.
    return px < 15 ? "8-12px" : px < 30 ? "15-28px" : "36-60px";
}

}  // namespace

int main(int argc, char** argv) {
    // Set before QGuiApplication is created, so the tool renders without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: quorvane-make-pictures OUTPUT_FOLDER [COUNT] [SEED]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // 300 pictures and seed 15 by default.
    const int count = argc > 2 ? std::stoi(argv[2]) : 300;
    Generator g(argc > 3 ? static_cast<std::uint32_t>(std::stoul(argv[3])) : 15u);
    std::filesystem::create_directories(folder);
    std::vector<QString> families;
    for (const char* file : kFontFiles) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        if (id < 0) {
            std::fprintf(stderr, "missing font %s (fonts-dejavu-core, fonts-liberation2)\n", file);
            return 1;
        }
        // The first family name reported for the loaded file is used as the font family.
        families.push_back(QFontDatabase::applicationFontFamilies(id).first());
    }
    std::ofstream manifest(folder / "manifest.tsv");
    manifest << "file\tsize\tbackground\tlayout\taddresses\n";
    // "plain" is listed twice, so about half the pictures get a plain background.
    const char* backgrounds[] = {"plain", "plain", "gradient", "photo"};
    for (int i = 0; i < count; ++i) {
        Picture picture;
        const QString family = families[static_cast<std::size_t>(g.pick(8))];
        int px = kSizes[g.pick(10)];
        std::string background = backgrounds[g.pick(4)];
        // One picture in eight holds no address; of the rest, layouts in turn.
        const int kind = i % 8 == 7 ? 4 : g.pick(4);
        std::vector<std::string> lines;
        QImage image;
        // Photo backgrounds and scanned cards are saved as JPEG at quality 75; everything else is
        // saved as PNG.
        bool jpeg = background == "photo";
        if (kind == 4) {
            picture.layout = g.chance(50) ? "no-address" : "near-miss";
            lines = {g.words(4), g.words(3)};
            if (picture.layout == "near-miss") {
                // The two near misses may be the same string.
                lines.push_back(kNearMisses[g.pick(8)]);
                lines.push_back(kNearMisses[g.pick(8)]);
            }
            image = textPicture(lines, family, px, background, g, 300, 120);
        } else if (kind == 0) {  // a contact slide pasted as a picture
            picture.layout = "slide";
            lines.push_back(g.words(3));
            const int n = 1 + g.pick(3);
            for (int k = 0; k < n; ++k) {
                const std::string a = g.address();
                picture.addresses.push_back(a);
                // Half the address lines carry a one-word label before a colon.
                lines.push_back(g.chance(50) ? a : g.words(1) + ": " + a);
            }
            image = textPicture(lines, family, px, background, g, 640, 360);
        } else if (kind == 1) {  // a business card, perhaps scanned
            picture.layout = g.chance(40) ? "card-scanned" : "card";
            // Cards never use 8 px text. The card is px*20 by px*11, and a photo background is
            // drawn as a gradient instead.
            px = std::max(px, 10);
            const std::string a = g.address();
            picture.addresses.push_back(a);
            lines = {std::string(kFirst[g.pick(16)]) + " " + kLast[g.pick(12)], g.words(2),
                     "+44 20 7946 0" + std::to_string(100 + g.pick(800)), a};
            image = textPicture(lines, family, px, background == "photo" ? "gradient" : background,
                                g, px * 20, px * 11);
            if (picture.layout == "card-scanned") {
                // Scanned cards are tilted between -2.0 and 2.0 degrees in steps of 0.1, then
                // given grain and JPEG compression.
                image = turned(image, (g.pick(41) - 20) / 10.0);
                addGrain(image, g, 18);
                jpeg = true;
            }
            // The manifest records the background that was actually drawn.
            background = background == "photo" ? "gradient" : background;
        } else if (kind == 2) {  // a mail client's list
            picture.layout = "screenshot";
            // Screenshot text is 11 to 16 px on plain background, with 3 to 7 rows.
            px = 11 + g.pick(6);
            background = "plain";
            const int rows = 3 + g.pick(5);
            for (int k = 0; k < rows; ++k) {
                const std::string a = g.address();
                picture.addresses.push_back(a);
                lines.push_back(std::string(kFirst[g.pick(16)]) + " <" + a + ">   " + g.words(3));
            }
            image = textPicture(lines, family, px, "plain", g, 800, 300);
            // A title bar, and a rule between rows as a mail client draws them.
            QPainter p(&image);
            p.fillRect(0, 0, image.width(), 8, QColor(60, 90, 160));
            p.setPen(QColor(200, 200, 200));
            QFont font(family);
            font.setPixelSize(px);
            // Recomputes textPicture's metrics, margin and line height so the rules fall between
            // the drawn rows.
            const QFontMetrics metrics(font);
            const int margin = std::max(12, px);
            const int lineHeight = metrics.lineSpacing() + px / 3;
            for (int k = 1; k < rows; ++k) {
                const int baseline = margin + metrics.ascent() + (k - 1) * lineHeight;
                // Midway between the bottom of row k-1 (baseline plus descent) and the top of row
                // k (next baseline minus ascent). The 8-pixel title bar stays above the text,
                // whose top is at the margin of at least 12.
                const int y = (baseline + metrics.descent() + baseline + lineHeight -
                               metrics.ascent()) / 2;
                p.drawLine(0, y, image.width(), y);
            }
        } else {  // turned
            picture.layout = "turned";
            const int n = 1 + g.pick(2);
            lines.push_back(g.words(2));
            for (int k = 0; k < n; ++k) {
                const std::string a = g.address();
                picture.addresses.push_back(a);
                lines.push_back(a);
            }
            image = textPicture(lines, family, px, background, g, 300, 150);
            // Three right-angle turns and four slight tilts, in degrees.
            const double angles[] = {90, 180, 270, 8, -12, 20, -5};
            image = turned(image, angles[g.pick(7)]);
        }
        // Uses px after the card and screenshot changes, so the size class matches the drawn text.
        picture.sizeClass = sizeClassOf(px);
        picture.background = background;
        char name[32];
        // Three digits at least: p000.png, p007.jpg; a thousandth picture gets four.
        std::snprintf(name, sizeof name, "p%03d.%s", i, jpeg ? "jpg" : "png");
        // With no format given, the file suffix sets it; -1 keeps the writer's default quality for
        // PNG.
        image.save(QString::fromStdString((folder / name).string()), nullptr, jpeg ? 75 : -1);
        manifest << name << '\t' << picture.sizeClass << '\t' << picture.background << '\t'
                 << picture.layout << '\t';
        for (std::size_t k = 0; k < picture.addresses.size(); ++k) {
            // Addresses are joined by commas in the order drawn, and the column stays empty for
            // no-address and near-miss pictures.
            manifest << (k ? "," : "") << picture.addresses[k];
        }
        manifest << '\n';
    }
    return 0;
}
