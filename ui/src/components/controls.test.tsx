import { afterEach, describe, expect, it, vi } from "vitest";
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import type { ReactElement } from "react";
import { Badge } from "./Badge";
import { Button } from "./Button";
import { Card } from "./Card";
import { Checkbox } from "./Checkbox";
import { Label } from "./Label";
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "./Select";
import { TextInput } from "./TextInput";
import { Tooltip, TooltipContent, TooltipTrigger } from "./Tooltip";

afterEach(cleanup);

const slot = (name: string) => document.querySelector<HTMLElement>(`[data-slot="${name}"]`)!;

describe("Button", () => {
  it.each([
    ["default", "default", "bg-primary", "h-9"],
    ["destructive", "sm", "bg-destructive/80", "h-8"],
    ["outline", "lg", "border-input", "h-10"],
    ["secondary", "xs", "bg-secondary", "h-6"],
    ["ghost", "icon", "hover:bg-accent/55", "size-9"],
    ["link", "icon-xs", "text-primary", "size-6"],
    ["ghost", "icon-sm", "bg-transparent", "size-8"],
    ["default", "icon-lg", "bg-primary", "size-10"],
  ] as const)("variant %s, size %s", (variant, size, variantClass, sizeClass) => {
    render(
      <Button variant={variant} size={size}>
        ok
      </Button>,
    );
    const button = screen.getByRole("button");
    expect(button.dataset).toMatchObject({ slot: "button", variant, size });
    expect(button.className.split(" ")).toEqual(expect.arrayContaining([variantClass, sizeClass]));
  });

  it("ghost with an extra background shows the extra background", () => {
    render(
      <Button variant="ghost" className="bg-error-500">
        x
      </Button>,
    );
    const classes = screen.getByRole("button").className.split(" ");
    expect(classes).toContain("bg-error-500");
    expect(classes).not.toContain("bg-transparent");
  });

  it("lends its look to its single child instead of drawing a button", () => {
    render(
      <Button asChild variant="outline">
        <a href="#/historial">Historial</a>
      </Button>,
    );
    expect(screen.queryByRole("button")).toBeNull();
    const link = screen.getByRole("link");
    expect(link.dataset.slot).toBe("button");
    expect(link.className).toContain("border-input");
  });
});

describe("every control names itself and merges extra classes", () => {
  const cases: [string, ReactElement, string][] = [
    ["badge", <Badge className="px-0">b</Badge>, "px-0"],
    ["input", <TextInput className="h-12" />, "h-12"],
    ["label", <Label className="text-xs">l</Label>, "text-xs"],
    ["card", <Card className="py-2">c</Card>, "py-2"],
    ["checkbox", <Checkbox className="size-5" />, "size-5"],
    [
      "select-trigger",
      <Select>
        <SelectTrigger className="h-7">
          <SelectValue placeholder="Año" />
        </SelectTrigger>
      </Select>,
      "h-7",
    ],
  ];
  it.each(cases)("%s", (name, element, extra) => {
    render(element);
    const classes = slot(name).className.split(" ");
    expect(classes).toContain(extra);
    // The default of the same group is gone: the later class replaced it.
    const group = extra.replace(/-[^-]+$/, "-");
    expect(classes.filter((c) => c.startsWith(group))).toEqual([extra]);
  });
});

describe("Select", () => {
  it("shows the placeholder while nothing is chosen and the chosen item's text", () => {
    const { rerender } = render(
      <Select>
        <SelectTrigger size="sm">
          <SelectValue placeholder="Split" />
        </SelectTrigger>
      </Select>,
    );
    expect(slot("select-trigger").dataset.size).toBe("sm");
    expect(slot("select-trigger").textContent).toBe("Split");
    rerender(
      <Select value="2">
        <SelectTrigger size="sm">
          <SelectValue placeholder="Split" />
        </SelectTrigger>
        <SelectContent>
          <SelectItem value="1">Split 1</SelectItem>
          <SelectItem value="2">Split 2</SelectItem>
        </SelectContent>
      </Select>,
    );
    expect(slot("select-trigger").textContent).toBe("Split 2");
  });
});

describe("Checkbox", () => {
  it("reports its new state", () => {
    const onCheckedChange = vi.fn();
    render(<Checkbox onCheckedChange={onCheckedChange} />);
    fireEvent.click(screen.getByRole("checkbox"));
    expect(onCheckedChange).toHaveBeenCalledWith(true);
  });
});

describe("Tooltip", () => {
  it("renders its content above everything when open", () => {
    render(
      <Tooltip open>
        <TooltipTrigger>t</TooltipTrigger>
        <TooltipContent>Minimizar</TooltipContent>
      </Tooltip>,
    );
    const content = slot("tooltip-content");
    expect(content.textContent).toContain("Minimizar");
    expect(content.className).toContain("z-[9999]");
  });
});
