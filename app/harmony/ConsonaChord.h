#pragma once
// CConsonaChord: the colour edit window, the mode window of ModeEdit. It edits
// the colour selected in the scheme bar in four paired modes (the rules are
// ColorAdjustment's, the picture is CAdjustColor), shows the starting and the
// adjusted colour, the adjusted colour's HSV, Lab, RGB, CMYK and hexadecimal
// values and a hue marker; OK hands the adjusted colour to the main window
// (onOk), which writes it into the scheme.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "AdjustColor.h"
#include "ColorAdjustment.h"
#include "CsButtonCtrl.h"
#include "CsCheckCtrl.h"
#include "CsColorFields.h"
#include "CsEditCtrl.h"
#include "CsStaticCtrl.h"
#include "ui/Window.h"

class CConsonaChord : public ui::Window {
public:
    CConsonaChord();
    ~CConsonaChord() override;

    void SetName(const std::string& name) { name_ = name; }
    const std::string& Name() const { return name_; }
    void SetCount(int count) { count_ = count; }
    int Count() const { return count_; }
    // The colour to edit and the reference colour whose note hue the pictures
    // use (0: the colour's own).
    void SetColor(uint32_t color, uint32_t reference);
    void SetEditColor(uint32_t color, uint32_t reference) { SetColor(color, reference); }
    // The adjusted colour (which 0) or the starting colour (1).
    uint32_t GetColor(int which) const;
    uint32_t Color() const { return GetColor(0); }
    void Reset();
    // The project's edit word without the count (byte 1): mode, bar markers.
    int32_t EditWordBytes() const;
    void ApplyDocument(int32_t word, uint32_t current, uint32_t start);
    ColorAdjustment* Rules() { return rules_.get(); }
    void ChooseMode(int mode);
    // The OK button: the main window writes the colour into the scheme.
    std::function<void(uint32_t)> onOk;

    CsCheckCtrl modes[4];
    CsStaticCtrl title;
    CAdjustColor picture;
    CsStaticCtrl label1, label2;
    CsEditCtrl field1, field2;
    // The adjusted colour's values (H is the hue the pictures are drawn in),
    // read-only: they follow the picture and the two fields.
    CsColorFields values;
    CsButtonCtrl ok;

protected:
    void OnCreate() override;
    void OnPaint(ui::DeviceContext& dc) override;
    ui::LRESULT OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam) override;

private:
    void Refresh(bool fields);
    ColorAdjustment& R();

    std::unique_ptr<ColorAdjustment> rules_;
    SkinImage modeImages_[4][2];
    std::string name_ = "noname";
    int count_ = 2;
    bool created_ = false;
};
