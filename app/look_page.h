#pragma once
// The page "活动外观": the event's title and subtitle, logo, backdrop (a
// theme or the organiser's picture) and colours, with a live preview of the
// stage at 16:9 and 4:3; every change is saved at once (kit/event_look.h) and
// an open draw window shows it at once. A look chosen in a draw window's menu
// shows here as well. A look is exported and
// imported as one file.
#include "data/draw_music.h"
#include "kit/event_look.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace xl {

// The stage as it will look, painted small: backdrop, title, logo, a rolling
// name and a result, at the aspect of its own size.
class LookPreview : public QWidget {
    Q_OBJECT
public:
    LookPreview(QSize aspect, QWidget* parent);
    void Show(const EventLook& look);
    QSize sizeHint() const override;
    const EventLook& look() const { return look_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize aspect_;
    EventLook look_;
};

class LookPage : public QWidget {
    Q_OBJECT
public:
    explicit LookPage(QWidget* parent = nullptr);

    QLineEdit* titleBox() const { return title_; }
    QLineEdit* subtitleBox() const { return subtitle_; }
    QComboBox* themeBox() const { return theme_; }
    QCheckBox* celebrateBox() const { return celebrate_; }
    // "名字球": the names of a name draw turn on a sphere in the event's look.
    QCheckBox* sphereBox() const { return sphere_; }
    QComboBox* colourBox(int which) const { return colours_[which]; }
    LookPreview* widePreview() const { return wide_; }
    LookPreview* squarePreview() const { return square_; }
    const EventLook& look() const { return look_; }

    // The page's buttons, as the organiser clicks them.
    void ChooseLogo();
    void ChooseBackground();
    void Export();
    void Import();
    void Classic();

    // The music section: for every draw, or for one round of the prize plan
    // (rolling and reveal only); a file is checked and copied into the
    // music folder, and 试听 plays it at its volume.
    QComboBox* musicRoundBox() const { return musicRound_; }
    QLabel* musicName(MusicPhase phase) const { return music_[int(phase)].name; }
    QSpinBox* musicVolume(MusicPhase phase) const { return music_[int(phase)].volume; }
    void ChooseMusic(MusicPhase phase);
    void RemoveMusic(MusicPhase phase);
    void PreviewMusic(MusicPhase phase);
    // The round the section shows: empty for every draw.
    QString musicRound() const;

private:
    struct MusicRow {
        QLabel* name = nullptr;
        QSpinBox* volume = nullptr;
        QPushButton* choose = nullptr;
        QPushButton* remove = nullptr;
        QPushButton* preview = nullptr;
    };
    QWidget* MakeMusicSection();
    void ShowMusic();
    MusicChoice ShownChoice(MusicPhase phase) const;
    void SaveChoice(MusicPhase phase, const MusicChoice& choice);

    // TakeLookPicture on a worker thread, the window's thread painting on.
    QString TakeAside(const QString& path, LookPictureRole role, QString* error);
    // Saves the look and shows it; tells the organiser when it could not.
    void Apply(const EventLook& look);
    void ShowControls();
    void Tell(const QString& sentence);

    EventLook look_;
    QLineEdit* title_ = nullptr;
    QLineEdit* subtitle_ = nullptr;
    QComboBox* theme_ = nullptr;
    QCheckBox* celebrate_ = nullptr;
    QComboBox* colours_[3] = {};
    QCheckBox* sphere_ = nullptr;
    QLabel* logoName_ = nullptr;
    QLabel* backgroundName_ = nullptr;
    LookPreview* wide_ = nullptr;
    LookPreview* square_ = nullptr;
    bool showing_ = false;
    bool applying_ = false; // a save of the page's own, not one from a draw window
    QComboBox* musicRound_ = nullptr;
    MusicRow music_[kMusicPhaseCount];
};

} // namespace xl
