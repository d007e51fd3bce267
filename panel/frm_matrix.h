#pragma once

#include "forms/control_array.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/picture_box_window.h"
#include "forms/timer.h"
#include "link/device_link.h"
#include "link/link_view.h"
#include "panel/panel_window.h"

#include <cstdint>

// One of the sixteen level controls, as its FaderIndex finds them: 0..7 the inputs (upper
// bank, travel line Lin), 8..15 the outputs (lower bank, travel line LOut). The stored entries
// are the strip's Level and mute flag in Module1::StateBlock.
struct FaderStrip
{
    PictureBox &Knob;
    Label &Caption;
    Image &Bar;
    Image &MuteButton;
    const Line &Travel;
    int16_t &StoredLevel;
    int16_t &StoredMute;
};

// The one window of the program: the crosspoint grid, the sixteen fader strips with their mute
// buttons, the link badge, and the link to the device. Everything but the timer and the link
// is a windowless control inside PicPanel, in PicPanel's twip coordinates.
//
// The members are grouped by behaviour, each group headed by the file that holds it. The data
// members keep their order across the groups, as it is the order they are made in.
class FrmMatrix : public Form, public LinkView
{
    Q_OBJECT

public:
    // Window and controls in their design state: frm_matrix_design.cpp
    explicit FrmMatrix(LinkSettings settings = {}, QWidget *parent = nullptr);
    ~FrmMatrix() override;
    // The controls. Declaration order is creation order, and PicPanel draws images, lines and
    // labels in creation order and its picture boxes in front of them: ImgSolo comes before
    // LblTxt so that the caption "Matrix" lies in front of the badge, and the knobs after all.
    PictureBoxWindow PicPanel;
    ControlArray<Image> ImgMix; // CrosspointIndex 0..63: row = output, column = input
    Image &ImgOff;
    Image &ImgOn;
    ControlArray<Image> Imgsh;     // level bars, by FaderIndex
    ControlArray<Image> ImgMuteIN; // mute buttons, by FaderIndex
    Image &ImgMuteOff;
    Image &ImgMuteOn;
    Image &ImgSolo;                      // the link badge
    ControlArray<Label> LblTxt;          // its one member has the index 11
    ControlArray<Label> LblMeter;        // level captions, by FaderIndex
    Line &Lin;                           // input travel: Y1 at +20 dB, Y2 at -80 dB
    Line &LOut;                          // output travel
    ControlArray<PictureBox> PicFSlider; // knobs, by FaderIndex
    PictureBox &PicEQSliderN;            // normal knob template
    PictureBox &PicEQSliderS;            // selected knob template
    Timer TimerLink;

private:
    void SetDesignState();

public:
    // Load and unload: load_and_unload.cpp
    // The handlers of the window's load and unload events.
    void InitPanel();
    void EndProgram(int &cancel);

protected:
    void Form_Load() override;
    void Form_Unload(int &cancel) override;

public:
    // Fader strip: fader_strip.cpp, its arithmetic in fader_strip_arithmetic.cpp
    // The fader strip of a FaderIndex and the three ways it is drawn.
    FaderStrip Strip(int16_t index);
    // Knob Top for a Level and a position (a step, whole or not); Levels from MaxLevel up sit
    // at the top of travel, OffLevel exactly at the bottom, every other one in proportion.
    void PlaceKnob(int16_t index, int16_t level, double position);
    // Bar Height down to the knob's centre, from the Top the knob reports.
    void SizeLevelBar(int16_t index);
    void ShowLevelCaption(int16_t index, double decibels);

    // Fader selection: fader_selection.cpp
    // PicPanel's press: pick a fader by its knob.
    void BeginFaderDrag(int16_t Button, int16_t Shift, float X, float Y);

    // Fader drag: fader_drag.cpp
    // True from a press on a knob to the release.
    bool Dragging = false;
    // PicPanel's move and release: drag the knob, end the drag.
    void DragFader(int16_t Button, int16_t Shift, float X, float Y);
    void EndFaderDrag(int16_t Button, int16_t Shift, float X, float Y);

    // Mouse wheel: mouse_wheel.cpp
    // One wheel notch on a fader: store the step's Level, send it, redraw the strip.
    void PicPanel_MouseWheelMove(int16_t index, int32_t step);

    // Crosspoint and mute buttons: toggle_buttons.cpp
    // Click handlers of ImgMix and ImgMuteIN.
    void ToggleCrosspoint(int16_t index);
    void ToggleMute(int16_t index);

    // Panel redraw: panel_redraw.cpp
    // Redraw from Module1::StateBlock after a state frame.
    void RefreshCrosspoints() override;
    void RefreshFaders() override;

    // Device link: window_link.cpp
    // Send the current Module1::CommandRecord with the parameter or the link header.
    void CopydatatoComm();
    void CopydatatoComm1();
    DeviceLink &Link();
    // The badge, the timer and the message box, as the link drives them.
    void SetLinkBadgeVisible(bool visible) override;
    void SetLinkTimerEnabled(bool enabled) override;
    void ShowMessage(const QString &text) override;

private:
    DeviceLink m_Link;

    // Window reference for the panel's window procedure: panel_window.cpp
    // Last, so that the procedure reaches the window only while it is whole.
    Module1::PanelWindowReference m_PanelWindow{*this};
};
