#pragma once
// The external circuit of a two-electrode system as a small black-on-white
// diagram: the source U2 drives the varied electrode through the resistor R,
// the capacitor C lies across the sample, the voltage source closes the loop.
// The widget lays it over the page like a stamp: its white leaves the page's
// background as it is, only the lines darken it.
#include <QImage>
#include <QWidget>

// The diagram with the left (false) or the right (true) electrode varied.
QImage DrawCircuit(bool rightVaried);

class CCircuitPicture : public QWidget {
public:
    static constexpr int kSize = 200;

    explicit CCircuitPicture(QWidget* parent = nullptr);

    void SetRightVaried(bool rightVaried);
    bool rightVaried() const { return m_rightVaried; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_rightVaried = false;
    QImage m_left;
    QImage m_right;
};
