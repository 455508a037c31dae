import { fireEvent, render } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { FallbackImage } from "./FallbackImage";

describe("FallbackImage", () => {
  it("switches to the fallback once and stays there when it fails too", () => {
    const { getByRole, rerender } = render(
      <FallbackImage src="https://a/x.png" fallback="https://b/y.png" alt="e" />,
    );
    const img = getByRole("img");
    expect(img.getAttribute("src")).toBe("https://a/x.png");
    fireEvent.error(img);
    expect(img.getAttribute("src")).toBe("https://b/y.png");
    for (let i = 0; i < 5; i++) fireEvent.error(img);
    expect(img.getAttribute("src")).toBe("https://b/y.png");

    rerender(<FallbackImage src="https://a/z.png" fallback="https://b/y.png" alt="e" />);
    expect(img.getAttribute("src")).toBe("https://a/z.png");
  });

  it.each([
    ["no address", "", "https://b/y.png"],
    ["no fallback", "https://a/x.png", undefined],
  ])("with %s shows what it has", (_, src, fallback) => {
    const { getByRole } = render(<FallbackImage src={src} fallback={fallback} alt="e" />);
    const img = getByRole("img");
    fireEvent.error(img);
    fireEvent.error(img);
    expect(img.getAttribute("src")).toBe(src || fallback);
  });
});
