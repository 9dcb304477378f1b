#pragma once
// The information window's "Text editor options": its font size and whether
// it remembers its size and position, as the dialog shows them, and what OK
// does with them.
class AppSettings;

namespace frame {

struct InformationEditorOptions {
    int fontSize = 0;         // points; 0 when the dialog's list has no size chosen
    bool remember = false;    // "Remember size and position of the editor window"
    bool newProjects = false; // "Apply to new projects (make Curvidor default)"
};

// The project's values, which the dialog opens with.
InformationEditorOptions CurrentInformationEditorOptions(const AppSettings& settings);
// "Reset": the built-in values, the other choices kept.
InformationEditorOptions ResetInformationEditorOptions(const AppSettings& settings,
                                                       const InformationEditorOptions& shown);
// OK: the project takes the chosen size (when one is chosen) and the remember
// setting; with "Apply to new projects" the program defaults take them too
// and the defaults file is written at exit.
void ApplyInformationEditorOptions(AppSettings& settings, const InformationEditorOptions& options);

} // namespace frame
