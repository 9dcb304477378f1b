// The per-component lists of photogeneration processes: read within their
// stated length, and kept in step with the spectral components of record 0.
#include "SheetFixture.h"
#include "editor/Photogeneration.h"
#include "editor/TrapSets.h"

using namespace editor;
using namespace editor::photoslot;

namespace {

Parameter Counted(std::vector<uint8_t> bytes)
{
    Parameter p;
    p.type = PARM_BYTES;
    p.bytes = std::move(bytes);
    return p;
}

class PhotogenerationTest : public SheetTest {
protected:
    // Layers whose processes carry counted lists, as the model's do.
    void MakePhotoSheet(int layers, int processesPerLayer)
    {
        MakeSheet(layers);
        for (int l = 1; l <= layers; ++l) {
            auto& templates = Record(l).groups[group::Photogeneration].templates;
            for (int slot : {Stimulating, photoslot::Yields})
                templates[slot] = Counted({4, 0, 0, 0});
            for (int p = 0; p < processesPerLayer; ++p) {
                Add(l, group::Photogeneration);
                InitialiseProcessLists(*sheet, l, p);
            }
        }
        sheet->m_changeCode = change::None;
    }
    std::vector<uint8_t> Stimuli(int l, int p)
    {
        return StimulatingComponents(At(l, group::Photogeneration, p, Stimulating), SpectralComponentCount(*sheet));
    }
    std::vector<double> Yields(int l, int p)
    {
        return QuantumYields(At(l, group::Photogeneration, p, photoslot::Yields), SpectralComponentCount(*sheet), -1.0);
    }
};

} // namespace

TEST(PhotogenerationLists, AreReadOnlyWithinTheirStatedLengthAndTheirBytes)
{
    struct Case {
        std::vector<uint8_t> bytes;
        int components;
        std::vector<uint8_t> expected;
    } cases[] = {
        {{7, 0, 0, 0, 0, 1, 0}, 3, {0, 1, 0}},
        {{6, 0, 0, 0, 0, 0}, 4, {0, 0, 1, 1}},    // shorter than the components: defaults
        {{200, 0, 0, 0, 0, 0}, 4, {0, 0, 1, 1}},  // a length beyond the bytes
        {{2, 0, 0, 0, 0, 0}, 2, {1, 1}},          // a length below its own word
        {{5, 0}, 2, {1, 1}},                      // no whole length word
        {{255, 255, 255, 255, 0, 0}, 2, {1, 1}},  // negative
        {{9, 0, 0, 0, 0, 0, 0, 0, 0}, 2, {0, 0}}, // more than the components
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(StimulatingComponents(Counted(c.bytes), c.components), c.expected);
    }
    Parameter yields;
    yields.type = PARM_BYTES;
    StoreQuantumYields(yields, {0.5, 2.0});
    EXPECT_EQ(yields.bytes.size(), 20u);
    EXPECT_EQ(yields.bytes[0], 20);
    EXPECT_EQ(QuantumYields(yields, 3, 7.0), (std::vector<double>{0.5, 2.0, 7.0}));
    yields.bytes.resize(15); // cut inside the second double
    EXPECT_EQ(QuantumYields(yields, 2, 7.0), (std::vector<double>{0.5, 7.0}));
    Parameter number;
    number.type = PARM_DOUBLE;
    EXPECT_EQ(QuantumYields(number, 1, 7.0), (std::vector<double>{7.0}));
}

TEST_F(PhotogenerationTest, AComponentAddedOrDeletedReachesEveryProcessOfEveryLayer)
{
    MakePhotoSheet(2, 2);
    EXPECT_EQ(ComponentDialogMode(*sheet), setdialog::OnlyAdd);
    ASSERT_TRUE(ChangeSpectralComponent(*sheet, SetAction::Append));
    EXPECT_EQ(sheet->m_changeCode, change::SetsOffset);
    EXPECT_EQ(ComponentDialogMode(*sheet), setdialog::Everything);
    for (int l = 1; l <= 2; ++l)
        for (int p = 0; p < 2; ++p) {
            EXPECT_EQ(Stimuli(l, p), (std::vector<uint8_t>{1}));
            EXPECT_EQ(Yields(l, p), (std::vector<double>{1.0}));
            EXPECT_TRUE(sheet->m_marks[l].parmModified[First(l, group::Photogeneration, p) + Stimulating]);
        }

    // Mark the first component in one process, then insert before it.
    StoreStimulatingComponents(At(2, group::Photogeneration, 1, Stimulating), {0});
    StoreQuantumYields(At(2, group::Photogeneration, 1, photoslot::Yields), {0.25});
    sheet->SelectSet(0, group::SpectralComponent, 0);
    ASSERT_TRUE(ChangeSpectralComponent(*sheet, SetAction::Insert));
    EXPECT_EQ(SpectralComponentCount(*sheet), 2);
    EXPECT_EQ(Stimuli(2, 1), (std::vector<uint8_t>{1, 0}));
    EXPECT_EQ(Yields(2, 1), (std::vector<double>{1.0, 0.25}));
    EXPECT_EQ(Stimuli(1, 0), (std::vector<uint8_t>{1, 1}));

    // Deleting the new first one takes its entry from every list.
    ASSERT_TRUE(ChangeSpectralComponent(*sheet, SetAction::Delete));
    EXPECT_EQ(Stimuli(2, 1), (std::vector<uint8_t>{0}));
    EXPECT_EQ(Yields(2, 1), (std::vector<double>{0.25}));
    EXPECT_EQ(At(2, group::Photogeneration, 1, Stimulating).bytes.size(), 5u);
    EXPECT_EQ(sheet->SelectedSet(0, group::SpectralComponent), 0);
}
