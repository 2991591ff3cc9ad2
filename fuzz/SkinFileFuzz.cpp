// SPDX-License-Identifier: GPL-2.0-or-later
// Skin files: a skin may come from anyone.
#include "FuzzInput.h"
#include "skin/SkinFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // No file is written: the input is parsed as text, and a fixed skin path is passed beside it.
    const tw::SkinParseResult result = tw::parseSkinText(tw::fuzz::text(data, size), QStringLiteral("/skins/fuzz.skn"));
    // The result holds either a document or an error. For a document, each object's picture is
    // resolved through it; for an error, its text is built.
    if (const auto *document = std::get_if<tw::SkinDocument>(&result)) {
        for (const tw::SkinFormDef &form : document->forms) {
            for (const tw::SkinObjectDef &object : form.objects)
                document->picturePath(object.picture);
        }
    } else {
        std::get<tw::SkinError>(result).text();
    }
    return 0;
}
