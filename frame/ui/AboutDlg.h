#pragma once
#include <QDialog>

#include <array>
#include <cstdint>
#include <string>

class QLabel;
class QPushButton;

namespace frame {

// What the About box tells about the program, its model and its editor.
struct AboutInfo {
    std::string applicationName = "Curvidor";
    std::array<int32_t, 4> programVersion{};
    int32_t buildYear = 0, buildMonth = 0, buildDay = 0;
    std::string compileDateText; // shown when the build date is not known
    bool modelLoaded = false;
    std::string modelName; // localized model name
    std::array<int32_t, 4> modelVersion{};
    std::string modelDate;
    std::string modelInformation; // the model's further text
    bool editorAccepted = false;
    std::array<int32_t, 4> editorVersion{};
    std::string editorDate;
};

// The first line of the About box: name, version, build date and model.
std::string AboutHeadline(const AboutInfo& info);
// "%d.%02d.%d.%d" followed by "  (%s)" when the date text is not empty.
std::string VersionWithDate(const std::array<int32_t, 4>& version, const std::string& date);

// The About box (dialog 102).
class CAboutDlg : public QDialog {
public:
    explicit CAboutDlg(const AboutInfo& info, QWidget* parent = nullptr);

    QString headline() const;
    QString modelVersionText() const;

private:
    QLabel* m_headline = nullptr;
    QLabel* m_modelVersion = nullptr;
    QLabel* m_editorVersion = nullptr;
};

} // namespace frame
