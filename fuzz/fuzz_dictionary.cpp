// libFuzzer target for the checks a dictionary passes before nuspell reads
// it (filesProblem): whatever an .aff and a .dic hold, either the checks refuse them, or
// nuspell reads them without aborting and answers a few words. The input is
// the .aff, a line "=====", then the .dic.

#include "dictionaryfiles.h"
#include "dictionaryspeller.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype cut = input.indexOf("\n=====\n");
    if (cut < 0)
        return 0;
    const DictionaryFiles files{input.left(cut + 1), input.mid(cut + 7)};
    if (!filesProblem(files).isEmpty())
        return 0;
    const std::unique_ptr<DictionarySpeller> speller = DictionarySpeller::load(files);
    if (speller) {
        for (const char *word : {"le", "maison", "aaaaaaaaaaaaaaab", "ab-cd'ef"})
            (void)speller->isCorrect(QString::fromLatin1(word));
    }
    return 0;
}
