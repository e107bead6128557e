// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/calculator/calcUnit.h"

#include "core/decimalrule.h"
#include "core/keychars.h"
#include "screens/shell/programtitle.h"
#include "toolkit/accessibility.h"
#include "toolkit/fonts.h"
#include "toolkit/pictures.h"
#include "toolkit/shapedtext.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPushButton>

ScreenSlot<TcalcForm> calcForm;

namespace {

ScreenForm::Options CalcOptions()
{
    ScreenForm::Options o;
    o.clientSize = calc_layout::kClient;
    o.formColor = QColor(240, 240, 240);
    o.toolWindow = true;
    o.keyPreview = true;
    o.centred = false;
    o.position = calc_layout::kPosition;
    o.dialog = true;
    o.focusColor = clr::navy; // on the light face of the keys
    return o;
}

// A disabled label drawn as the classic desktop draws one: grey text over a white copy one pixel
// down and to the right, so it looks pressed into the face.
class EmbossedLabel : public TextLabel
{
public:
    using TextLabel::TextLabel;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (isEnabled()) {
            TextLabel::paintEvent(event);
            return;
        }
        QPainter p(this);
        const ShapedText line = ShapedText::Of(font(), text());
        p.setPen(QColor(255, 255, 255));
        line.draw(p, 1, line.ascent() + 1);
        p.setPen(QColor(128, 128, 128));
        line.draw(p, 0, line.ascent());
    }
};

// Key order of the faces; digits carry their digit, the other keys their handler.
constexpr const char16_t *kDigitOf[TcalcForm::kKeys] = {u"7",    u"8",    u"9",    nullptr, nullptr, u"4",   u"5",
                                                        u"6",    nullptr, nullptr, u"1",    u"2",    u"3",   nullptr,
                                                        nullptr, u"0",    nullptr, nullptr, nullptr, nullptr};

// What each key is called, by its face, and what the less obvious ones do.
struct KeyWords
{
    const char16_t *name;
    const char16_t *description;
};
constexpr KeyWords kKeyWords[TcalcForm::kKeys] = {
    {u"7", nullptr},
    {u"8", nullptr},
    {u"9", nullptr},
    {u"стереть", u"стереть последнюю цифру"},
    {u"очистить", u"сброс"},
    {u"4", nullptr},
    {u"5", nullptr},
    {u"6", nullptr},
    {u"√", u"квадратный корень"},
    {u"1 делить на x", u"обратное число: единица, деленная на число"},
    {u"1", nullptr},
    {u"2", nullptr},
    {u"3", nullptr},
    {u"+", u"сложение"},
    {u"−", u"вычитание"},
    {u"0", nullptr},
    {u",", u"десятичная запятая"},
    {u"=", u"равно"},
    {u"×", u"умножение"},
    {u":", u"деление"},
};

} // namespace

// ---------------------------------------------------------------- the display box

CalcDisplayBox::CalcDisplayBox(QWidget *parent) : QLineEdit(parent)
{
    setFrame(false);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Every change of the text goes through the key rule: no pasting from menus, drops or input methods.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setDragEnabled(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void CalcDisplayBox::keyPressEvent(QKeyEvent *event)
{
    // The character the key types, as the key rule sees it; keys that type none edit as usual.
    QChar c;
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Editing and moving keys edit as in any box, whatever text X11 gives them (Delete "\x7f", Tab
    // "\t"); Enter and Esc type nothing in a one-line box and go on to the window.
    if (IsEditingKey(key) && key != Qt::Key_Backspace)
        c = QChar();
    else if (key == Qt::Key_Backspace)
        c = kBackspaceChar;
    else if (event->matches(QKeySequence::Paste)) {
        event->accept(); // a pasted text would pass by the rule and the length limit
        return;
    } else if (ctrl && key >= Qt::Key_A && key <= Qt::Key_Z)
        c = QChar(key - Qt::Key_A + 1); // control characters, refused like any other
    else if (!event->text().isEmpty())
        c = event->text().at(0);

    const QString before = text();
    if (c.isNull()) {
        QLineEdit::keyPressEvent(event);
    } else {
        if (keyPress)
            keyPress(c);
        event->accept();
        if (c == kBackspaceChar)
            QLineEdit::keyPressEvent(event);
        else if (!c.isNull() && text().size() - selectedText().size() + 1 <= kCalcDisplayLimit)
            insert(QString(c)); // typed characters replace the selection, within the box's limit
    }
    if (text() != before && edited)
        edited();
}

void CalcDisplayBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton) {
        event->accept(); // no pasting of the selection either
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void CalcDisplayBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------- the window

const char *TcalcForm::KeyName(int i)
{
    static constexpr std::array<const char *, kKeys> names = {
        "Image_7",   "Image_8",   "Image_9",   "Image_bk",  "Image_ce", "Image_4",  "Image_5",
        "Image_6",   "Image_kor", "Image_ob",  "Image_1",   "Image_2",  "Image_3",  "Image_pl",
        "Image_min", "Image_0",   "Image_zpt", "Image_rav", "Image_um", "Image_del"};
    return names.at(size_t(i));
}

TcalcForm::TcalcForm() : ScreenForm(CalcOptions())
{
    Memo1 = new CalcDisplayBox(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(calc_layout::kDisplay);
    Memo1->setFont(MakeFont(QStringLiteral("MS Sans Serif"), 10)); // 13 pixels high
    Memo1->setText(QStringLiteral("0"));
    Memo1->keyPress = [this](QChar &c) { Memo1KeyPress(c); };
    Memo1->edited = [this] {
        // What was typed is kept: the next operation key works on it.
        registers_.KeyboardEdited(Memo1->text());
        showDisplay();
    };
    {
        QPalette pal = Memo1->palette();
        pal.setColor(QPalette::Base, QColor(220, 230, 248));
        pal.setColor(QPalette::Text, QColor(0, 0, 0));
        Memo1->setPalette(pal);
    }

    QFont labelFont = ScreenFont();
    labelFont.setHintingPreference(QFont::PreferFullHinting); // lies exactly over the mark in the picture
    Label1 = new EmbossedLabel(this, calc_layout::kMaker.left(), calc_layout::kMaker.top(),
                               QStringLiteral("2005,Rulta"), labelFont, QColor(128, 128, 128));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAutoSize(false);
    Label1->setGeometry(calc_layout::kMaker);
    Label1->setEnabled(false);
    HideFromReaders(Label1); // a maker's mark pressed into the body, no text of the lab

    BitBtn_none = new QPushButton(this);
    BitBtn_none->setObjectName(QStringLiteral("BitBtn_none"));
    BitBtn_none->setGeometry(calc_layout::kNoneButton);
    BitBtn_none->setFlat(true);
    BitBtn_none->setFocusPolicy(Qt::StrongFocus);

    for (int i = 0; i < kKeys; ++i) {
        const QPoint at = KeyPlace(i);
        auto *key = new PictureControl(this, at.x(), at.y(), kKeyWidth, kKeyHeight);
        key->setAutoSize(false);
        key->setTransparent(true);
        key->setObjectName(QLatin1String(KeyName(i)));
        keys[size_t(i)] = key;
        shownFaces_[size_t(i)] = i;
        key->setButton(QString::fromUtf16(kKeyWords[i].name),
                       kKeyWords[i].description ? QString::fromUtf16(kKeyWords[i].description) : QString());
        connect(key, &PictureControl::mouseDown, this,
                [this, at, i](Qt::MouseButton, QPoint) { CalcDrawKey(at.x(), at.y(), kKeys + i); });
        connect(key, &PictureControl::mouseUp, this,
                [this, at, i](Qt::MouseButton, QPoint) { CalcDrawKey(at.x(), at.y(), i); });
        if (kDigitOf[i]) {
            const QString digit = QString::fromUtf16(kDigitOf[i]);
            connect(key, &PictureControl::clicked, this, [this, digit] { CalcAddDigit(digit); });
        }
    }
    Image_7 = keys[0], Image_8 = keys[1], Image_9 = keys[2], Image_bk = keys[3], Image_ce = keys[4];
    Image_4 = keys[5], Image_5 = keys[6], Image_6 = keys[7], Image_kor = keys[8], Image_ob = keys[9];
    Image_1 = keys[10], Image_2 = keys[11], Image_3 = keys[12], Image_pl = keys[13], Image_min = keys[14];
    Image_0 = keys[15], Image_zpt = keys[16], Image_rav = keys[17], Image_um = keys[18], Image_del = keys[19];
    connect(Image_bk, &PictureControl::clicked, this, &TcalcForm::Image_bkClick);
    connect(Image_ce, &PictureControl::clicked, this, &TcalcForm::Image_ceClick);
    connect(Image_kor, &PictureControl::clicked, this, &TcalcForm::Image_korClick);
    connect(Image_ob, &PictureControl::clicked, this, &TcalcForm::Image_obClick);
    connect(Image_pl, &PictureControl::clicked, this, &TcalcForm::Image_plClick);
    connect(Image_min, &PictureControl::clicked, this, &TcalcForm::Image_minClick);
    connect(Image_zpt, &PictureControl::clicked, this, &TcalcForm::Image_zptClick);
    connect(Image_rav, &PictureControl::clicked, this, &TcalcForm::Image_ravClick);
    connect(Image_um, &PictureControl::clicked, this, &TcalcForm::Image_umClick);
    connect(Image_del, &PictureControl::clicked, this, &TcalcForm::Image_delClick);

    setAccessibleName(QStringLiteral(u"Калькулятор"));
    setAccessibleRole(QAccessible::Dialog);
    Memo1->setAccessibleName(QStringLiteral(u"индикатор"));

    CalcRegisters::Hooks hooks;
    hooks.beep = [this] { beep(); };
    hooks.rangeError = [this](const QString &text) { rangeErrorBox(text); };
    hooks.failure = [this](const QString &text) { failureReport(text); };
    registers_.setHooks(std::move(hooks));
}

void TcalcForm::FormShow()
{
    // The caret stays out of the display until the pupil clicks into it: the focus goes to the hidden
    // button's place, and from there to the window itself.
    BitBtn_none->setFocus();
    BitBtn_none->hide();
    setFocus();
    shownFaces_ = {};
    for (int i = 0; i < kKeys; ++i)
        shownFaces_[size_t(i)] = i;
    Image_ceClick();
}

void TcalcForm::FormHide()
{
    BitBtn_none->show();
}

void TcalcForm::FormPaint(Canvas &canvas)
{
    if (ImageList1[0].isNull()) {
        // Decoded on the first opening, not at start-up.
        body_ = QPixmap::fromImage(LoadPicture(QStringLiteral("calc_body.png")));
        const QImage faces = LoadPicture(QStringLiteral("calc_keys.png")).convertToFormat(QImage::Format_ARGB32);
        for (int f = 0; f < 2 * kKeys; ++f)
            ImageList1[size_t(f)] = QPixmap::fromImage(
                faces.copy(kKeyWidth * (f % kKeys), kKeyHeight * (f / kKeys), kKeyWidth, kKeyHeight));
    }
    canvas.draw(0, 0, body_);
    for (int i = 0; i < kKeys; ++i) {
        const QPoint at = KeyPlace(i);
        canvas.drawTransparent(at.x(), at.y(), ImageList1[size_t(shownFaces_[size_t(i)])]);
    }
}

void TcalcForm::FormKeyPress(QChar &key)
{
    // Esc closes the window, as its close button does; every other key goes on to the display box.
    if (key.unicode() == 27) {
        key = QChar();
        CloseScreen();
    }
}

void TcalcForm::CalcDrawKey(int x, int y, int face)
{
    if (face < 0 || face >= 2 * kKeys)
        return;
    for (int i = 0; i < kKeys; ++i) {
        if (KeyPlace(i) == QPoint(x, y)) {
            shownFaces_[size_t(i)] = face;
            update(QRect(x, y, kKeyWidth, kKeyHeight));
            return;
        }
    }
}

// ---------------------------------------------------------------- keys

void TcalcForm::runKey(const std::function<void()> &rule)
{
    registers_.setDisplay(Memo1->text());
    rule();
    showDisplay();
    tellDisplay();
}

void TcalcForm::showDisplay()
{
    if (Memo1->text() != registers_.display())
        Memo1->setText(registers_.display());
}

void TcalcForm::tellDisplay()
{
    // The pupil is on a key, not in the display, so a screen reader would not read its change.
    if (isVisible())
        Announce(Memo1->text());
}

void TcalcForm::CalcAddDigit(const QString &digit)
{
    runKey([&] { registers_.CalcAddDigit(digit); });
}

void TcalcForm::CalcOperate(CalcOperation code)
{
    runKey([&] { registers_.CalcOperate(code); });
}

void TcalcForm::Image_zptClick()
{
    runKey([&] { registers_.AddSeparator(); });
}

void TcalcForm::Image_bkClick()
{
    runKey([&] { registers_.Backspace(); });
}

void TcalcForm::Image_ceClick()
{
    runKey([&] { registers_.Clear(); });
}

void TcalcForm::Image_korClick()
{
    runKey([&] { registers_.SquareRoot(); });
}

void TcalcForm::Image_obClick()
{
    runKey([&] { registers_.Reciprocal(); });
}

void TcalcForm::Memo1KeyPress(QChar &key)
{
    if (key == kBackspaceChar || (key >= QLatin1Char('0') && key <= QLatin1Char('9')))
        return;
    if (key == QLatin1Char(',') || key == QLatin1Char('.')) {
        const QString sep = CalcSeparator();
        key = (sep.size() == 1 && !Memo1->text().contains(sep)) ? sep.at(0) : QChar();
        return;
    }
    key = QChar();
}

void TcalcForm::beep()
{
    ++beeps_;
    QApplication::beep();
}

void TcalcForm::rangeErrorBox(const QString &text)
{
    showDisplay();
    QMessageBox box(QMessageBox::Critical, QStringLiteral(u"Ошибка"), text, QMessageBox::Ok, this);
    box.exec();
}

void TcalcForm::failureReport(const QString &text)
{
    // What an error no handler catches looks like: a message box with the error's text.
    showDisplay();
    QMessageBox box(QMessageBox::Critical, ProgramTitle(), text, QMessageBox::Ok, this);
    box.exec();
}

void ShowCalculator()
{
    calcForm->ShowModal();
}
