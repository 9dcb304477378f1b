/*
 * Turns a reference problem's text file into data and a model formula ready for a fit.
 * ReadNistProblem takes the problem's name from the file name, looks up the formula in Models, and
 * then reads the file once, line by line, using Numbers for each row of figures. Parameter lines
 * are accepted before the data table and data rows within it. The points are collected first and
 * sorted at the end. LogRelativeError is independent of this and scores a fitted value.
 */
#include "analysis/testing/NistProblem.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>

#include "platform/NumberText.h"

namespace analysis::testing {

namespace {

// Nelson's two predictors travel as one abscissa, x1 * 1000 + x2 (x2 < 1000).
const std::map<std::string, std::string>& Models()
{
    // These shared texts come before the table that uses them; pi is text because it is joined
    // into formulas.
    static const std::string exp3 = "b1*exp(-b2*X)+b3*exp(-b4*X)+b5*exp(-b6*X)";
    static const std::string gauss = "b1*exp(-b2*X)+b3*exp(-((X-b4)^2)/b5^2)+b6*exp(-((X-b7)^2)/b8^2)";
    static const std::string cubic = "(b1+b2*X+b3*X^2+b4*X^3)/(1+b5*X+b6*X^2+b7*X^3)";
    static const std::string pi = "3.14159265358979323846";
    static const std::map<std::string, std::string> models = {
        {"Misra1a", "b1*(1-exp(-b2*X))"},
        {"Chwirut2", "exp(-b1*X)/(b2+b3*X)"},
        {"Chwirut1", "exp(-b1*X)/(b2+b3*X)"},
        {"Lanczos3", exp3},
        {"Gauss1", gauss},
        {"Gauss2", gauss},
        {"DanWood", "b1*X^b2"},
        {"Misra1b", "b1*(1-(1+b2*X/2)^(-2))"},
        {"Kirby2", "(b1+b2*X+b3*X^2)/(1+b4*X+b5*X^2)"},
        {"Hahn1", cubic},
        {"Nelson", "x1=floor(X/1000)\nx2=X-1000*x1\nb1-b2*x1*exp(-b3*x2)"},
        {"MGH17", "b1+b2*exp(-X*b4)+b3*exp(-X*b5)"},
        {"Lanczos1", exp3},
        {"Lanczos2", exp3},
        {"Gauss3", gauss},
        {"Misra1c", "b1*(1-(1+2*b2*X)^(-0.5))"},
        {"Misra1d", "b1*b2*X*((1+b2*X)^(-1))"},
        // NIST's arctan takes its values in (0, pi) here, as arctg2 does.
        {"Roszman1", "b1-b2*X-arctg2(b3,X-b4)/" + pi},
        {"ENSO", "w=2*" + pi + "*X\nb1+b2*cos(w/12)+b3*sin(w/12)+b5*cos(w/b4)+b6*sin(w/b4)+b8*cos(w/b7)+b9*sin(w/b7)"},
        {"MGH09", "b1*(X^2+X*b2)/(X^2+X*b3+b4)"},
        {"Thurber", cubic},
        {"BoxBOD", "b1*(1-exp(-b2*X))"},
        {"Rat42", "b1/(1+exp(b2-b3*X))"},
        {"MGH10", "b1*exp(b2/(X+b3))"},
        {"Eckerle4", "(b1/b2)*exp(-0.5*((X-b3)/b2)^2)"},
        {"Rat43", "b1/((1+exp(b2-b3*X))^(1/b4))"},
        {"Bennett5", "b1*(b2+X)^(-1/b3)"},
    };
    return models;
}

// All or nothing: one word that is not entirely a number empties the result, so "1.5 abc" gives no
// values, just as a blank line does. The data loop has to tell these two apart.
std::vector<double> Numbers(const std::string& line)
{
    std::vector<double> values;
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
        double value = 0.0;
        if (platform::parseDouble(word, value) != word.size())
            return {};
        values.push_back(value);
    }
    return values;
}

} // namespace

const std::vector<std::string>& NistProblemNames()
{
    static const std::vector<std::string> names = {
        "Misra1a", "Chwirut2", "Chwirut1", "Lanczos3", "Gauss1",   "Gauss2", "DanWood",  "Misra1b", "Kirby2",
        "Hahn1",   "Nelson",   "MGH17",    "Lanczos1", "Lanczos2", "Gauss3", "Misra1c",  "Misra1d", "Roszman1",
        "ENSO",    "MGH09",    "Thurber",  "BoxBOD",   "Rat42",    "MGH10",  "Eckerle4", "Rat43",   "Bennett5"};
    return names;
}

// For 1.001 against 1 the relative error is 0.001 and the result 3. Equal values are answered
// first, as the logarithm of 0 has no finite value, and a value that is not finite scores 0.
double LogRelativeError(double value, double certified)
{
    if (!std::isfinite(value))
        return 0.0;
    if (value == certified)
        return 15.0;
    const double lre = -std::log10(std::fabs(value - certified) / std::fabs(certified));
    return std::clamp(lre, 0.0, 15.0);
}

bool ReadNistProblem(const std::string& path, NistProblem& problem, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    problem = NistProblem();
    // For "data/Misra1a.dat" this leaves "Misra1a": the part after the last slash, up to the first
    // dot. It must match a key of Models exactly.
    const size_t slash = path.find_last_of('/');
    problem.name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    problem.name = problem.name.substr(0, problem.name.find('.'));
    const auto model = Models().find(problem.name);
    if (model == Models().end()) {
        error = "no model for " + problem.name;
        return false;
    }
    problem.formula = model->second;
    std::string line;
    bool inData = false;
    std::vector<std::vector<double>> rows;
    while (std::getline(in, line)) {
        // Files with Windows line ends leave a carriage return here, which would otherwise stay in
        // the last word.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find("Level of Difficulty") != std::string::npos) {
            std::istringstream words(line);
            words >> problem.difficulty;
        }
        const size_t equals = line.find(" = ");
        const size_t b = line.find_first_not_of(' ');
        if (!inData && b != std::string::npos && line[b] == 'b' && equals != std::string::npos) {
            const std::vector<double> values = Numbers(line.substr(equals + 3));
            // The four columns are start 1, start 2, the certified value and its standard
            // deviation, which is not kept. A line "b1 = 500 250 239 2.7" gives 500, 250 and 239.
            if (values.size() != 4) {
                error = "bad parameter line: " + line;
                return false;
            }
            problem.start1.push_back(values[0]);
            problem.start2.push_back(values[1]);
            problem.certified.push_back(values[2]);
        } else if (line.rfind("Residual Sum of Squares:", 0) == 0) {
            const std::vector<double> values = Numbers(line.substr(line.find(':') + 1));
            if (values.size() == 1)
                problem.certifiedSse = values[0];
        } else if (line.rfind("Data:", 0) == 0) {
            std::istringstream words(line.substr(5));
            std::string first;
            // The files have more than one line beginning with "Data:". Only the column heading,
            // whose first word is y, opens the table; the description of the variables does not.
            inData = (words >> first) && first == "y";
        } else if (inData) {
            std::vector<double> values = Numbers(line);
            // Rows hold y and x, or y, x1 and x2. Blank lines are passed over, but text or any
            // other count of numbers fails the whole file.
            if (values.size() == 2 || values.size() == 3)
                rows.push_back(std::move(values));
            else if (!values.empty() || line.find_first_not_of(" \t") != std::string::npos) {
                error = "bad data line: " + line;
                return false;
            }
        }
    }
    // The sum must be positive, since 0 is also its value when no such line was found.
    if (rows.empty() || problem.certified.empty() || problem.certifiedSse <= 0.0) {
        error = "incomplete problem " + path;
        return false;
    }
    std::vector<std::pair<double, double>> points;
    // A row of three is packed for the Nelson formula: x1 = 2 and x2 = 180 become 2180, which the
    // formula splits again with floor. Its model describes the logarithm of y, so y is converted
    // here.
    for (const std::vector<double>& row : rows)
        points.emplace_back(row.size() == 3 ? row[1] * 1000 + row[2] : row[1],
                            row.size() == 3 ? std::log(row[0]) : row[0]);
    // Stable, so repeated measurements at one x keep their order in the file.
    std::stable_sort(points.begin(), points.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (const auto& [x, y] : points)
        problem.x.push_back(x), problem.y.push_back(y);
    return true;
}

} // namespace analysis::testing
