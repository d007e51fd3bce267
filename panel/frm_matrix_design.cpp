// The window and every control in its design state.
#include "panel/frm_matrix.h"

#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

#include <functional>

namespace {

// The client area; PicPanel leaves its right-most pixel column free.
constexpr int ClientWidth = 1026;
constexpr int ClientHeight = 633;
constexpr int PanelWidth = 1025;

constexpr float KnobWidth = 315, KnobHeight = 570;
constexpr float MuteWidth = 915, MuteHeight = 495;
constexpr float CellWidth = 840, CellHeight = 615;

// Left of each strip's caption and bar, by Channel; these do not follow one pitch.
constexpr float MeterLeft[8] = {7680, 8622, 9564, 10506, 11448, 12390, 13332, 14280};
constexpr float BarLeft[8] = {8080, 9030, 9990, 10930, 11880, 12830, 13780, 14730};

// The system colour Inactive Border has no counterpart in Qt's palette roles; this is the
// light grey it usually is.
const QColor InactiveBorder(180, 180, 180);

QFont PanelFont(int pointSize, bool bold = false)
{
    QFont font;
    font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans")});
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

ControlArray<Label> ArrayOfOne(Label &member, int16_t index)
{
    member.SetIndex(index);
    ControlArray<Label> array;
    array.Append(member);
    return array;
}

// The pictures as loaded once; every control gets its own copy with its own handle.
struct DesignPictures
{
    StdPicture Background = StdPicture::Load(QStringLiteral(":/assets/background.png"));
    StdPicture KnobNormal = StdPicture::Load(QStringLiteral(":/assets/knob_normal.png"));
    StdPicture KnobSelected = StdPicture::Load(QStringLiteral(":/assets/knob_selected.png"));
    StdPicture BarStrip = StdPicture::Load(QStringLiteral(":/assets/bar_strip.png"));
    StdPicture MuteOff = StdPicture::Load(QStringLiteral(":/assets/mute_off.png"));
    StdPicture MuteOn = StdPicture::Load(QStringLiteral(":/assets/mute_on.png"));
    StdPicture CellOff = StdPicture::Load(QStringLiteral(":/assets/cell_off.png"));
    StdPicture CellOn = StdPicture::Load(QStringLiteral(":/assets/cell_on.png"));
    StdPicture LinkBadge = StdPicture::Load(QStringLiteral(":/assets/link_badge.png"));
};

} // namespace

FrmMatrix::FrmMatrix(LinkSettings settings, QWidget *parent)
    : Form(parent), PicPanel(this), ImgMix(PicPanel.AddImageArray(64)), ImgOff(PicPanel.AddImage()),
      ImgOn(PicPanel.AddImage()), Imgsh(PicPanel.AddImageArray(16)),
      ImgMuteIN(PicPanel.AddImageArray(16)), ImgMuteOff(PicPanel.AddImage()),
      ImgMuteOn(PicPanel.AddImage()), ImgSolo(PicPanel.AddImage()),
      LblTxt(ArrayOfOne(PicPanel.AddLabel(), 11)), LblMeter(PicPanel.AddLabelArray(16)),
      Lin(PicPanel.AddLine()), LOut(PicPanel.AddLine()),
      PicFSlider(PicPanel.AddPictureBoxArray(16)), PicEQSliderN(PicPanel.AddPictureBox()),
      PicEQSliderS(PicPanel.AddPictureBox()), TimerLink(this),
      m_Link(*this, std::move(settings), this)
{
    SetDesignState();
}

FrmMatrix::~FrmMatrix() = default;

void FrmMatrix::SetDesignState()
{
    const DesignPictures pictures;

    setWindowTitle(QStringLiteral("KV3 Manager"));
    // A fixed frame with a close box only, and no taskbar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight);
    setWindowIcon(QIcon(QStringLiteral(":/assets/icon.png")));
    // Half the free space on each side; QRect::center() of an even-sized area lies half a
    // pixel up and left of the middle, which would put the window a pixel off.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.left() + (area.width() - ClientWidth) / 2,
             area.top() + (area.height() - ClientHeight) / 2);
    }

    PicPanel.setGeometry(0, 0, PanelWidth, ClientHeight);
    PicPanel.SetBorder(true);
    // The only control that takes the focus; it has it from the moment the window opens.
    PicPanel.setFocusPolicy(Qt::StrongFocus);
    PicPanel.setFont(PanelFont(9));
    PicPanel.SetPicture(pictures.Background.Copy());
    PicPanel.MouseDown = std::bind_front(&FrmMatrix::BeginFaderDrag, this);
    PicPanel.MouseMove = std::bind_front(&FrmMatrix::DragFader, this);
    PicPanel.MouseUp = std::bind_front(&FrmMatrix::EndFaderDrag, this);

    for (int i = 0; i < 16; ++i) {
        const int channel = i % 8;
        const bool input = i < 8;

        PictureBox &knob = PicFSlider(i);
        knob.Move(7980 + 945 * channel, input ? 2480 : 6720, KnobWidth, KnobHeight);
        knob.SetEnabled(false);
        knob.SetPicture(pictures.KnobNormal.Copy());

        Label &meter = LblMeter(i);
        meter.Move(MeterLeft[channel], input ? 1080 : 5160, 855, 255);
        meter.SetFont(PanelFont(9));
        meter.SetForeColor(Qt::white);
        meter.SetAlignment(Qt::AlignHCenter | Qt::AlignTop);
        meter.SetCaption(QStringLiteral("-27.55"));

        Image &bar = Imgsh(i);
        bar.Move(BarLeft[channel], input ? 1440 : 5520, 90, 2550);
        bar.SetEnabled(false);
        bar.SetPicture(pictures.BarStrip.Copy());

        Image &mute = ImgMuteIN(i);
        mute.Move(7660 + 950 * channel, input ? 4160 : 8240, MuteWidth, MuteHeight);
        mute.SetPicture(pictures.MuteOff.Copy());
        mute.Click = [this](int16_t index) { ToggleMute(index); };
    }

    PicEQSliderN.Move(5040, 8160, KnobWidth, KnobHeight);
    PicEQSliderN.SetVisible(false);
    PicEQSliderN.SetPicture(pictures.KnobNormal.Copy());
    PicEQSliderS.Move(4560, 8160, KnobWidth, KnobHeight);
    PicEQSliderS.SetVisible(false);
    PicEQSliderS.SetPicture(pictures.KnobSelected.Copy());

    Lin.SetEnds(8160, 1680, 8160, 3720);
    Lin.SetVisible(false);
    LOut.SetEnds(8160, 5880, 8160, 7800);
    LOut.SetVisible(false);

    ImgMuteOff.Move(5280, 7680, MuteWidth, MuteHeight);
    ImgMuteOff.SetVisible(false);
    ImgMuteOff.SetPicture(pictures.MuteOff.Copy());
    ImgMuteOn.Move(3720, 7560, MuteWidth, MuteHeight);
    ImgMuteOn.SetVisible(false);
    ImgMuteOn.SetPicture(pictures.MuteOn.Copy());

    for (int n = 0; n < 64; ++n) {
        Image &cell = ImgMix(n);
        cell.Move(150 + 830 * (n % 8), 1980 + 620 * (n / 8), CellWidth, CellHeight);
        cell.SetPicture(pictures.CellOff.Copy());
        cell.Click = [this](int16_t index) { ToggleCrosspoint(index); };
    }
    ImgOff.Move(2160, 7560, CellWidth, CellHeight);
    ImgOff.SetVisible(false);
    ImgOff.SetPicture(pictures.CellOff.Copy());
    ImgOn.Move(600, 7440, CellWidth, CellHeight);
    ImgOn.SetVisible(false);
    ImgOn.SetPicture(pictures.CellOn.Copy());

    ImgSolo.Move(0, 0, 1185, 345);
    ImgSolo.SetVisible(false);
    ImgSolo.SetPicture(pictures.LinkBadge.Copy());

    Label &caption = LblTxt(11);
    caption.Move(240, 15, 765, 315);
    caption.SetFont(PanelFont(12, true));
    caption.SetForeColor(InactiveBorder);
    caption.SetAlignment(Qt::AlignHCenter | Qt::AlignTop);
    caption.SetCaption(QStringLiteral("Matrix"));
    caption.SetAutoSize(true);

    TimerLink.SetInterval(1000);
    TimerLink.SetEnabled(false);
    connect(&TimerLink, &Timer::Tick, &m_Link, &DeviceLink::ReportLinkError);
}
