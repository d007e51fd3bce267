// The window and every control in its design state.
#include "panel/frm_matrix.h"

#include "panel/panel_layout.h"

#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

#include <functional>

namespace {

// The system colour Inactive Border has no counterpart in Qt's palette roles; this is the
// light grey it usually is.
const QColor InactiveBorder(180, 180, 180);

// Qt tries the families in order, so DejaVu Sans serves where Segoe UI is not installed.
QFont PanelFont(int pointSize, bool bold = false)
{
    QFont font;
    font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans")});
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

void Place(Control &control, PanelLayout::Point place, PanelLayout::Size size)
{
    control.Move(float(place.Left), float(place.Top), float(size.Width), float(size.Height));
}

// Makes an array whose sole member answers to a chosen index instead of 0; SetDesignState later
// fetches the caption as LblTxt(11).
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

// Members are initialised in declaration order, whatever the order of this list. PicPanel must
// come first, as it creates the controls that the other members refer to. The DeviceLink
// constructor only stores this window as its LinkView and connects its socket, so it calls nothing
// on the half-built window.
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

// Members go in reverse order, so m_Link is destroyed before TimerLink and PicPanel, which it
// reaches through LinkView. Being a member, it also leaves its QObject parent before that parent
// would delete its children.
FrmMatrix::~FrmMatrix() = default;

void FrmMatrix::SetDesignState()
{
    using namespace PanelLayout;
    // The originals last only until this function returns; the controls keep their copies.
    const DesignPictures pictures;

    setWindowTitle(QStringLiteral("KV3 Manager"));
    // A fixed frame with a close box only, and no taskbar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    const Size client = Pixels(ClientArea);
    setFixedSize(client.Width, client.Height);
    setWindowIcon(QIcon(QStringLiteral(":/assets/icon.png")));
    // Half the free space on each side; QRect::center() of an even-sized area lies half a
    // pixel up and left of the middle, which would put the window a pixel off.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // The available area leaves out taskbars and may not start at 0, so its left and top are
        // added: an area 1920 wide starting at 100, with a client 800 wide, gives 100 + 560 = 660.
        const QRect area = screen->availableGeometry();
        move(area.left() + (area.width() - client.Width) / 2,
             area.top() + (area.height() - client.Height) / 2);
    }

    const Size panel = Pixels(PanelArea);
    PicPanel.setGeometry(0, 0, panel.Width, panel.Height);
    PicPanel.SetBorder(true);
    // The only control that takes the focus; it has it from the moment the window opens.
    PicPanel.setFocusPolicy(Qt::StrongFocus);
    PicPanel.setFont(PanelFont(9));
    PicPanel.SetPicture(pictures.Background.Copy());
    // The three handlers share Dragging: a press on a knob sets it along with
    // Module1::SelectedFader, moves need it, and a release clears it.
    PicPanel.MouseDown = std::bind_front(&FrmMatrix::BeginFaderDrag, this);
    PicPanel.MouseMove = std::bind_front(&FrmMatrix::DragFader, this);
    PicPanel.MouseUp = std::bind_front(&FrmMatrix::EndFaderDrag, this);

    for (int i = 0; i < 16; ++i) {
        // Faders 2 and 10 share column 2; BankOf tells the upper bank from the lower.
        const int channel = i % Channels;
        const FaderBank &bank = BankOf(i);

        PictureBox &knob = PicFSlider(i);
        Place(knob, {KnobLeft(channel), bank.KnobTop}, KnobSize);
        // PicPanel takes the mouse for the knobs: BeginFaderDrag finds the knob that was hit
        // itself, in panel coordinates.
        knob.SetEnabled(false);
        knob.SetPicture(pictures.KnobNormal.Copy());

        Label &meter = LblMeter(i);
        Place(meter, {MeterLeft[channel], bank.MeterTop}, MeterSize);
        meter.SetFont(PanelFont(9));
        meter.SetForeColor(Qt::white);
        meter.SetAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // Design text, replaced when ShowLevelCaption writes a level.
        meter.SetCaption(QStringLiteral("-27.55"));

        Image &bar = Imgsh(i);
        Place(bar, {BarLeft[channel], bank.BarTop}, BarSize);
        bar.SetEnabled(false);
        bar.SetPicture(pictures.BarStrip.Copy());

        Image &mute = ImgMuteIN(i);
        Place(mute, {MuteLeft(channel), bank.MuteTop}, MuteSize);
        mute.SetPicture(pictures.MuteOff.Copy());
        mute.Click = [this](int16_t index) { ToggleMute(index); };
    }

    // The two knob templates stay hidden but must hold their pictures: on each press that hits a
    // knob, BeginFaderDrag gives the normal one to all sixteen knobs and then the selected one to
    // the knob picked.
    Place(PicEQSliderN, NormalKnobTemplate, KnobSize);
    PicEQSliderN.SetVisible(false);
    PicEQSliderN.SetPicture(pictures.KnobNormal.Copy());
    Place(PicEQSliderS, SelectedKnobTemplate, KnobSize);
    PicEQSliderS.SetVisible(false);
    PicEQSliderS.SetPicture(pictures.KnobSelected.Copy());

    // The travel lines are never shown; their Y1 and Y2 are the scale. TrackPointer and KnobTop
    // divide 400 steps by Y2 - Y1, so Y1 has to be the upper end.
    Lin.SetEnds(TravelX, InputBank.TravelY1, TravelX, InputBank.TravelY2);
    Lin.SetVisible(false);
    LOut.SetEnds(TravelX, OutputBank.TravelY1, TravelX, OutputBank.TravelY2);
    LOut.SetVisible(false);

    Place(ImgMuteOff, MuteOffTemplate, MuteSize);
    ImgMuteOff.SetVisible(false);
    ImgMuteOff.SetPicture(pictures.MuteOff.Copy());
    Place(ImgMuteOn, MuteOnTemplate, MuteSize);
    ImgMuteOn.SetVisible(false);
    ImgMuteOn.SetPicture(pictures.MuteOn.Copy());

    for (int n = 0; n < 64; ++n) {
        Image &cell = ImgMix(n);
        // Cell 19 lands in column 3 and row 2, which is input 3 to output 2.
        Place(cell, {CellLeft(n % Channels), CellTop(n / Channels)}, CellSize);
        cell.SetPicture(pictures.CellOff.Copy());
        cell.Click = [this](int16_t index) { ToggleCrosspoint(index); };
    }
    Place(ImgOff, CellOffTemplate, CellSize);
    ImgOff.SetVisible(false);
    ImgOff.SetPicture(pictures.CellOff.Copy());
    Place(ImgOn, CellOnTemplate, CellSize);
    ImgOn.SetVisible(false);
    ImgOn.SetPicture(pictures.CellOn.Copy());

    Place(ImgSolo, LinkBadgePlace, LinkBadgeSize);
    // Stays hidden until AnswerHandshakeReply shows it; a new connection or a failed send path
    // hides it again.
    ImgSolo.SetVisible(false);
    ImgSolo.SetPicture(pictures.LinkBadge.Copy());

    Label &caption = LblTxt(11);
    Place(caption, MatrixCaptionPlace, MatrixCaptionSize);
    caption.SetFont(PanelFont(12, true));
    caption.SetForeColor(InactiveBorder);
    caption.SetAlignment(Qt::AlignHCenter | Qt::AlignTop);
    caption.SetCaption(QStringLiteral("Matrix"));
    caption.SetAutoSize(true);

    TimerLink.SetInterval(1000);
    // Off until OpenLink or a failed send path enables it. ReportLinkError turns it off again
    // before showing its message, so one enabling gives one report.
    TimerLink.SetEnabled(false);
    connect(&TimerLink, &Timer::Tick, &m_Link, &DeviceLink::ReportLinkError);
}
