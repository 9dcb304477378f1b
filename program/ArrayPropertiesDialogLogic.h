#pragma once
// The "Array properties" dialog without its widgets: the working copy of the
// array being defined, what each edit and type button does to it, the
// message line, and ApplyDefinition, which checks the definition, stores it
// (inserting a new array at its first Apply), reshapes or converts the
// storage, initialises the array or fills it from a text file, and updates
// the windows and formulas that depend on it.
#include "program/ArrayDefinition.h"
#include "program/ArrayOperations.h"

#include <string>

namespace program {

class ArrayPropertiesDialogLogic {
public:
    // The fields whose refusal takes the focus.
    enum class Field { None, Name, Dimensions, IndexNames, Initializer };

    // A new array (`record` already named uniquely), inserted at `insertAt`
    // by its first Apply.
    ArrayPropertiesDialogLogic(ArrayOperations& operations, const formula::ARRAYDATA& record, int insertAt);
    // The existing array at `position`.
    ArrayPropertiesDialogLogic(ArrayOperations& operations, int position);

    ArrayOperations& operations() const { return m_operations; }
    const formula::ARRAYDATA& edited() const { return m_edit; }
    int position() const { return m_position; }
    bool isNew() const { return m_position < 0; }
    std::string nameText() const;
    std::string dimensionText() const;
    std::string indexNamesText() const;
    std::string initializerText() const;
    bool sameValue() const { return m_edit.sameValue != 0; }
    int32_t elementType() const { return m_edit.elementType; }
    const TypeButtonMemory& typeMemory() const { return m_typeMemory; }
    // The message line: the compiler's or the initialisation's text.
    const std::string& messageLine() const { return m_message; }
    // The value of the first element formatted with `format`, empty without storage.
    std::string FirstElementText(const std::string& format) const;
    Field focusField() const { return m_focus; }

    // Leaving an edit whose text was modified; each returns what the edit shows.
    std::string LeaveName(const std::string& typed);
    std::string LeaveDimensions(const std::string& typed);
    std::string LeaveIndexNames(const std::string& typed);
    // `truncated` asks for warning 2825 (and the focus back in the edit).
    std::string LeaveInitializer(const std::string& typed, bool& truncated);
    void SetSameValue(bool on);
    void ClickType(TypeButton button);

    // -1 when refused (the user was told; focusField names the edit),
    // otherwise the change mask (ArrayChange). `importPath`: fill the array
    // from that text file.
    int ApplyDefinition(bool initialise, const std::string& importPath = {});

private:
    void Compile();
    bool CheckName();
    bool CheckShape(const formula::ARRAYDATA& stored);
    bool CheckIndexNames();
    int Refuse(Field field, const std::string& message);
    // Storage for the definition; false after a failure (told by the runtime).
    bool PrepareStorage(int mask, bool fill);
    bool ReadImportShape(const std::string& path);

    ArrayOperations& m_operations;
    formula::ARRAYDATA m_edit;
    int m_position = -1;
    int m_insertAt = 0;
    bool m_nameModified = false;
    bool m_dimensionsModified = false;
    bool m_indexNamesModified = false;
    bool m_initializerModified = false;
    TypeButtonMemory m_typeMemory;
    std::string m_message;
    Field m_focus = Field::None;
    // The dimension text as rebuilt, which may be longer than its field.
    std::string m_dimensionText;
    // Storage made for a new shape, taken by the stored array when it is stored.
    void* m_newStorage = nullptr;
};

} // namespace program
