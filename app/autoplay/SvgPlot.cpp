#include "app/autoplay/SvgPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {
namespace {

constexpr double Width = 1200, Height = 640;
constexpr double Left = 90, Right = 30, Top = 50, Bottom = 190;

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// A round step so an axis gets about `ticks` labelled lines.
double NiceStep(double range, int ticks) {
    if (!(range > 0.0) || !std::isfinite(range)) return 1.0;
    const double raw = range / ticks;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * magnitude) return m * magnitude;
    return 10.0 * magnitude;
}

std::string Label(double v) {
    char buf[32];
    if (std::abs(v) >= 1e6) std::snprintf(buf, sizeof buf, "%.1fM", v / 1e6);
    else if (std::abs(v) >= 1e4) std::snprintf(buf, sizeof buf, "%.0fk", v / 1e3);
    else std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

SvgPlot::SvgPlot(std::string title, std::string xLabel, std::string yLabel)
    : title_(std::move(title)), xLabel_(std::move(xLabel)), yLabel_(std::move(yLabel)) {}

void SvgPlot::AddLine(std::string name, std::string color, std::vector<Point> points) {
    lines_.push_back({std::move(name), std::move(color), std::move(points)});
}

void SvgPlot::AddMarkers(std::string name, std::string color, std::vector<Marker> markers) {
    markers_.push_back({std::move(name), std::move(color), std::move(markers)});
}

std::string SvgPlot::Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default:
                // Control characters are not allowed in XML 1.0 text.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') out += c;
        }
    }
    return out;
}

std::string SvgPlot::Text() const {
    double xMax = 0.0, yMax = 0.0;
    auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
    for (const auto& l : lines_)
        for (const auto& p : l.points) {
            xMax = std::max(xMax, finite(p.x));
            yMax = std::max(yMax, finite(p.y));
        }
    for (const auto& m : markers_)
        for (const auto& k : m.markers) xMax = std::max(xMax, finite(k.x));
    const double xStep = NiceStep(xMax, 10), yStep = NiceStep(yMax, 8);
    xMax = std::max(xStep, std::ceil(xMax / xStep) * xStep);
    yMax = std::max(yStep, std::ceil(yMax / yStep) * yStep);
    const double plotW = Width - Left - Right, plotH = Height - Top - Bottom;
    auto px = [&](double x) { return Left + std::clamp(finite(x), 0.0, xMax) / xMax * plotW; };
    auto py = [&](double y) { return Top + plotH - std::clamp(finite(y), 0.0, yMax) / yMax * plotH; };

    std::string s;
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(Width) + "\" height=\"" + Num(Height) +
         "\" viewBox=\"0 0 " + Num(Width) + " " + Num(Height) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    s += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    s += "<text x=\"" + Num(Width / 2) + "\" y=\"28\" text-anchor=\"middle\" font-size=\"18\">" + Escape(title_) + "</text>\n";
    // Grid and axis labels.
    for (double y = 0.0; y <= yMax + 1e-9; y += yStep) {
        s += "<line x1=\"" + Num(Left) + "\" y1=\"" + Num(py(y)) + "\" x2=\"" + Num(Left + plotW) + "\" y2=\"" + Num(py(y)) +
             "\" stroke=\"#e4e4e4\"/>\n";
        s += "<text x=\"" + Num(Left - 6) + "\" y=\"" + Num(py(y) + 4) + "\" text-anchor=\"end\">" + Label(y) + "</text>\n";
    }
    for (double x = 0.0; x <= xMax + 1e-9; x += xStep) {
        s += "<line x1=\"" + Num(px(x)) + "\" y1=\"" + Num(Top) + "\" x2=\"" + Num(px(x)) + "\" y2=\"" + Num(Top + plotH) +
             "\" stroke=\"#f0f0f0\"/>\n";
        s += "<text x=\"" + Num(px(x)) + "\" y=\"" + Num(Top + plotH + 16) + "\" text-anchor=\"middle\">" + Label(x) + "</text>\n";
    }
    s += "<rect x=\"" + Num(Left) + "\" y=\"" + Num(Top) + "\" width=\"" + Num(plotW) + "\" height=\"" + Num(plotH) +
         "\" fill=\"none\" stroke=\"#444444\"/>\n";
    s += "<text x=\"" + Num(Left + plotW / 2) + "\" y=\"" + Num(Top + plotH + 34) + "\" text-anchor=\"middle\">" +
         Escape(xLabel_) + "</text>\n";
    s += "<text transform=\"translate(20 " + Num(Top + plotH / 2) + ") rotate(-90)\" text-anchor=\"middle\">" +
         Escape(yLabel_) + "</text>\n";
    // Markers: a dashed tick through the plot and the label below the axis.
    for (const auto& m : markers_)
        for (const auto& k : m.markers) {
            const double x = px(k.x);
            s += "<line x1=\"" + Num(x) + "\" y1=\"" + Num(Top) + "\" x2=\"" + Num(x) + "\" y2=\"" + Num(Top + plotH) +
                 "\" stroke=\"" + Escape(m.color) + "\" stroke-dasharray=\"3 3\" stroke-opacity=\"0.6\"/>\n";
            s += "<text transform=\"translate(" + Num(x + 4) + " " + Num(Top + plotH + 44) +
                 ") rotate(90)\" fill=\"" + Escape(m.color) + "\" font-size=\"10\">" + Escape(k.label) + "</text>\n";
        }
    // Lines.
    for (const auto& l : lines_) {
        if (l.points.empty()) continue;
        s += "<polyline fill=\"none\" stroke=\"" + Escape(l.color) + "\" stroke-width=\"1.5\" points=\"";
        for (const auto& p : l.points) s += Num(px(p.x)) + "," + Num(py(p.y)) + " ";
        s += "\"/>\n";
    }
    // Legend.
    double ly = Top + 14;
    auto legend = [&](const std::string& name, const std::string& color) {
        s += "<rect x=\"" + Num(Left + 10) + "\" y=\"" + Num(ly - 9) + "\" width=\"14\" height=\"4\" fill=\"" + Escape(color) + "\"/>\n";
        s += "<text x=\"" + Num(Left + 30) + "\" y=\"" + Num(ly - 4) + "\">" + Escape(name) + "</text>\n";
        ly += 16;
    };
    for (const auto& l : lines_) legend(l.name, l.color);
    for (const auto& m : markers_) legend(m.name, m.color);
    s += "</svg>\n";
    return s;
}

}  // namespace app
