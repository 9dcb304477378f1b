#pragma once
// The values the project file reader starts from, and the settings of the
// text roads as a project keeps them.
#include <string>

#include "core/DefaultSettings.h"
#include "core/project/ProjectImage.h"

class AppSettings;

// What the reader takes for items an older file does not hold: the values a
// new project has.
struct ProjectReadContext {
    VersionNumbers programVersion{};
    DefaultSettings project; // the project copies of the settings
    // The built-in defaults of new program windows, which files of one build
    // date carry in place of their own.
    PRGVIEWDATA builtInProgramWindows;
    ARRAYVIEWDATA arrayViewTemplate;
    CURVEFORMAT modelFormatTemplate;
    TextExchangeOptions textExchange; // the settings of the text roads now
    TimeLimitOptions timeLimitOptions{};
    ReferenceSize referenceSize; // the current one, for files that carry none
};

// The built-in values of a new project, this program's version and no
// reference size.
ProjectReadContext BuiltInReadContext();

// The settings of the text roads as the project file keeps them: the
// delimiter sets of the free-curve import and of the model data import, the
// lines that the free-curve import skips and its reserved word.
TextExchangeOptions TextExchangeOf(const AppSettings& settings);
