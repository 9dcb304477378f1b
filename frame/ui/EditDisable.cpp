#include "frame/ui/EditDisable.h"

namespace frame {

CEditDisable::CEditDisable(QWidget* parent)
    : QLineEdit(parent)
{
}

void CEditDisable::SetReadOnlyFlag(bool readOnly)
{
    // The toolkit's read-only edit refuses exactly the changing keys and
    // commands and keeps selection and copying.
    setReadOnly(readOnly);
}

} // namespace frame
