// Fuzzes the readers of the small files of the system folder that come from outside: the
// two food category lists, the diet advice tips and a user's seasonal marks. The input's
// first byte chooses the file (and, for the tips, the stored position), the rest is its
// content. Whatever the bytes, reading never crashes and gives what the file format holds.

#include <string>

#include "fuzz_support.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "wellog/catalogues/catalogue_lists.h"
#include "wellog/coaching/evaluation.h"
#include "wellog/users/seasonal_marks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    EnsureFuzzSystemFolder();
    const std::uint8_t choice = data[0];
    data += 1, size -= 1;
    switch (choice % 3) {
    case 0: {
        const int kind = (choice >> 2) & 1;
        WriteSystemFile(CategoryListName(kind), data, size);
        const CategoryList list = LoadCategoryList(kind);
        Require(list.size() == size / 30, "one entry per 30 bytes");
        for (const CategoryTriple &entry : list) {
            for (const std::string &level : entry.level)
                Require(level.size() <= 10, "a level fits its 10 bytes");
        }
        for (const std::string &first : FirstLevelValues(list)) {
            for (const std::string &second : SecondLevelValues(list, first))
                ThirdLevelValues(list, first, second);
        }
        break;
    }
    case 1: {
        WriteSystemFile(Utf8ToCp932("DIETADVICE.DAT"), data, size);
        // The stored position may be anything another program left there.
        const int positions[] = {0, 1, 499, 500, -1, 2147483647};
        SetRegistryValue("ADVICE", std::to_string(positions[(choice >> 2) % 6]), 1);
        for (int i = 0; i < 3; ++i) {
            const QString tip = ShowOnePointAdvice();
            Require(tip.size() < 500, "a tip is shorter than 500 bytes");
        }
        break;
    }
    default: {
        WriteSystemFile(SeasonalMarksFileName(7), data, size);
        for (const std::string &mark : ReadSeasonalMarks(7))
            Require(mark.size() <= 10, "a mark fits its 10 bytes");
        break;
    }
    }
    return 0;
}
